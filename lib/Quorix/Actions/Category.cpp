/*
 * Builds an action category and its text form, such as "3 Timer" for id 3.
 */
#include "Quorix/Actions/Category.h"

namespace Quorix {

TQuorixActionCategory::TQuorixActionCategory(int32_t AId, QString AName) : FName(std::move(AName)), FId(AId) {}

QString TQuorixActionCategory::ToString() const
{
    return QString::number(FId) + QLatin1Char(' ') + FName;
}

} // namespace Quorix

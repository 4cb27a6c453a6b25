/*
 * Derives a map's catalogue key and its readable text from the category it points to, so that
 * category must be non-null and outlive the map.
 */
#include "Quorix/Actions/Map.h"

#include "Quorix/Actions/Category.h"
#include "Quorix/Format.h"

namespace Quorix {

TQuorixActionMap::TQuorixActionMap(int32_t AId, QString AName, QString AShortDescription,
                                   const TQuorixActionCategory* ACategory, bool AAllowDuplicate)
    : FId(AId), FShortDescription(std::move(AShortDescription)), FCategory(ACategory), FName(std::move(AName)),
      FAllowDuplicate(AAllowDuplicate)
{
}

// Category 2 with internal id 5 gives 205; internal id 105 in category 1 would collide with it.
int32_t TQuorixActionMap::Id() const
{
    return FCategory->Id() * 100 + FId;
}

QString TQuorixActionMap::ToString() const
{
    return Format(QStringLiteral("Category: %d - %s\r\nInternalId: %d \r\nName: %s\r\n"),
                  {FCategory->Id(), FCategory->Name(), FId, FName}, QLocale::c());
}

} // namespace Quorix

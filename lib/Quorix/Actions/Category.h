#pragma once

#include <QString>

#include <cstdint>

namespace Quorix {

// A group of action meanings ("General", "Dimming", "Timer", ...).
class TQuorixActionCategory
{
public:
    TQuorixActionCategory(int32_t AId, QString AName);

    int32_t Id() const { return FId; }
    const QString& Name() const { return FName; }

    // The id in decimal, a blank, then the name.
    QString ToString() const;

private:
    QString FName;
    int32_t FId;
};

} // namespace Quorix

#pragma once

#include <QString>

#include <cstdint>

namespace Quorix {

// The meaning of a program-step action: what the program-step editor and the step lists show.
class TProgramStepActionMap
{
public:
    TProgramStepActionMap(int32_t AId, QString AShortDescription, QString AName);

    int32_t Id() const { return FId; }
    const QString& ShortDescription() const { return FShortDescription; }
    const QString& Name() const { return FName; }
    void SetName(const QString& value) { FName = value; }

private:
    int32_t FId;
    QString FShortDescription;
    QString FName;
};

} // namespace Quorix

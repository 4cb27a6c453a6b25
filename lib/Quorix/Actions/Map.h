#pragma once

#include <QString>

#include <cstdint>

namespace Quorix {

class TQuorixActionCategory;

// One meaning of an action ("On", "Toggle", "Restartable timer", ...), shared by every module
// type that offers it. Its Id (category id x 100 + internal id) is its key everywhere.
class TQuorixActionMap
{
public:
    TQuorixActionMap(int32_t AId, QString AName, QString AShortDescription, const TQuorixActionCategory* ACategory,
                     bool AAllowDuplicate);

    int32_t InternalId() const { return FId; }
    int32_t Id() const;
    const QString& ShortDescription() const { return FShortDescription; }
    const TQuorixActionCategory* Category() const { return FCategory; }
    const QString& Name() const { return FName; }
    void SetName(const QString& value) { FName = value; }
    // Whether a subject may hold a second link with the same initiator and action number.
    bool AllowDuplicate() const { return FAllowDuplicate; }

    QString ToString() const;

private:
    int32_t FId;
    QString FShortDescription;
    const TQuorixActionCategory* FCategory; // belongs to the catalogue
    QString FName;
    bool FAllowDuplicate;
};

} // namespace Quorix

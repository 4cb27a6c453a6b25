/*
 * Keeps a module's bus addresses as a list of slots and turns that list into its stored and
 * displayed text and back. Changes go through the list and not the slots, because the list tells
 * its listeners: OnListChanged runs after a change of the count or an address, while OnChange runs
 * only for SetAddress and what is built on it, such as CopyFrom. Slots are held by pointer, so a
 * reference to one survives the growth of the list. Reading text checks the whole of it before the
 * first slot is touched.
 */
#include "Quorix/Core/Module/BusAddresses.h"

#include "Quorix/Exception.h"
#include "Quorix/Format.h"
#include "Quorix/Utils.h"
#include "Quorix/Translate.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>

namespace Quorix {

namespace {

bool IsBlank(QChar c)
{
    return c.unicode() >= 1 && c.unicode() <= 32;
}

// The items of a comma-separated text: blanks and control characters outside double quotes
// also separate items, an item in double quotes is taken without them ("" inside stands for
// one quote), and a character 0 ends the text.
QStringList SplitCommaText(const QString& text)
{
    // The text 01,,02 gives three items, the middle one empty, because the second comma is met
    // where an item should start. A quote that is never closed takes the rest of the text.
    QStringList items;
    const qsizetype end = [&] {
        const qsizetype nul = text.indexOf(QChar(0));
        return nul < 0 ? text.size() : nul;
    }();
    qsizetype p = 0;
    const auto skipBlanks = [&] {
        while (p < end && IsBlank(text[p]))
            ++p;
    };
    skipBlanks();
    while (p < end) {
        QString item;
        if (text[p] == u'"') {
            ++p;
            while (p < end) {
                if (text[p] == u'"') {
                    if (p + 1 < end && text[p + 1] == u'"') {
                        item += u'"';
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                item += text[p++];
            }
        } else {
            const qsizetype from = p;
            while (p < end && !IsBlank(text[p]) && text[p] != u',')
                ++p;
            item = text.mid(from, p - from);
        }
        items.append(item);
        skipBlanks();
        if (p < end && text[p] == u',') {
            // A comma as the very last character still stands for one more empty item, which the
            // loop would not reach since it ends there: "01," gives two items.
            if (p + 1 == end)
                items.append(QString());
            ++p;
            skipBlanks();
        }
    }
    return items;
}

} // namespace

TBusAddressInfo::TBusAddressInfo()
    : FCaption(Tr("Quorix.Core", "Address"))
{
}

TBusAddresses::TBusAddresses()
{
    Resize(1);
}

TBusAddressInfo& TBusAddresses::Slot(int idx) const
{
    if (idx < 0 || idx >= Count())
        throw ERangeError(Format(Tr("Quorix.Core", "Address index out of bounds (%d)"), {idx}));
    return *FAddresses[std::size_t(idx)];
}

void TBusAddresses::Resize(int count)
{
    // A negative count becomes 0. Slots that remain keep their address, caption and role; the
    // added ones start at 0xFF with the role atDefault.
    const auto size = std::size_t(std::max(count, 0));
    const std::size_t old = FAddresses.size();
    FAddresses.resize(size);
    for (std::size_t i = old; i < size; ++i)
        FAddresses[i] = std::make_unique<TBusAddressInfo>();
}

void TBusAddresses::ListChanged() const
{
    if (OnListChanged)
        OnListChanged();
}

void TBusAddresses::SetCount(int value)
{
    const int old = Count();
    Resize(value);
    // Compares the real count and not the value asked for, since Resize may have raised a negative
    // one to 0.
    if (Count() != old)
        ListChanged();
}

void TBusAddresses::SetAddress(int idx, uint8_t value)
{
    TBusAddressInfo& slot = Slot(idx);
    const uint8_t old = slot.Value();
    slot.SetValue(value);
    // The list is announced before OnChange runs, so a handler of OnChange that looks up addresses
    // in an index already finds the new one.
    ListChanged();
    if (OnChange)
        OnChange(old, value);
}

void TBusAddresses::SetInitialAddress(int idx, uint8_t value)
{
    Slot(idx).SetValue(value);
    ListChanged();
}

bool TBusAddresses::Contains(uint8_t address) const
{
    return CountTimesAddressUsed(address) > 0;
}

int TBusAddresses::CountTimesAddressUsed(uint8_t address) const
{
    int n = 0;
    for (const auto& slot : FAddresses)
        n += slot->Value() == address;
    return n;
}

uint8_t TBusAddresses::FindAddressByType(TAddressType adrType) const
{
    for (const auto& slot : FAddresses)
        if (slot->AddressType() == adrType)
            return slot->Value();
    return EmptyAddress;
}

TAddressTypes TBusAddresses::Types() const
{
    TAddressTypes types{TAddressType::atDefault};
    for (const auto& slot : FAddresses)
        types.Include(slot->AddressType());
    return types;
}

bool TBusAddresses::CollidesWith(const TBusAddresses& addresses) const
{
    // A list contains each of its own addresses, so against itself only a second use counts:
    // 10,20,10 collides, while 10,FF,FF does not.
    if (&addresses == this) {
        for (const auto& slot : FAddresses)
            if (slot->Value() != EmptyAddress && CountTimesAddressUsed(slot->Value()) > 1)
                return true;
        return false;
    }
    for (const auto& slot : addresses.FAddresses)
        if (slot->Value() != EmptyAddress && Contains(slot->Value()))
            return true;
    return false;
}

void TBusAddresses::CopyFrom(const TBusAddresses& addresses)
{
    // The count comes first so that each index exists in both lists. OnChange then fires once for
    // each slot, even where the address stays the same.
    SetCount(addresses.Count());
    for (int i = 0; i < Count(); ++i) {
        SetAddress(i, addresses.Address(i));
        SetCaption(i, addresses.Caption(i));
    }
}

QString TBusAddresses::Serialize() const
{
    QStringList items;
    for (const auto& slot : FAddresses)
        items.append(Format(QStringLiteral("%.2x"), {slot->Value()}));
    return items.join(u',');
}

void TBusAddresses::Deserialize(const QString& s)
{
    const QStringList items = SplitCommaText(s);
    std::vector<uint8_t> values;
    values.reserve(std::size_t(items.size()));
    for (const QString& item : items) {
        // The $ prefix makes the text hexadecimal: 1F is read as $1F, which is 31.
        int value = 0;
        // A longer item is refused, not cut to its first two digits: that would move the module.
        if (!TryStrToInt(u'$' + item, value) || value < 0 || value > EmptyAddress)
            throw Exception(Format(Tr("Quorix.Core", "\"%s\" is not a hexadecimal address."), {QuotedPiece(item)}));
        values.push_back(uint8_t(value));
    }
    // A module always keeps its main-address slot: an empty text gives that one slot, empty.
    if (values.empty())
        values.push_back(EmptyAddress);
    // Nothing can be refused from here on. The slots are set directly, so that one OnListChanged
    // covers the whole list and OnChange stays silent.
    Resize(int(values.size()));
    for (std::size_t i = 0; i < values.size(); ++i)
        FAddresses[i]->SetValue(values[i]);
    ListChanged();
}

QString TBusAddresses::ToString(bool limited) const
{
    QStringList texts;
    for (int i = 0; i < Count(); ++i) {
        const uint8_t address = Address(i);
        // Slot 0 is written even when it is empty. With 10,FF,12 and limited set, the second slot
        // drops out; with an empty main address only slot 0 is left.
        if (i > 0 && (MainAddress() == EmptyAddress || (limited && address == EmptyAddress)))
            continue;
        texts.append(FormatAddress(address));
    }
    return texts.join(u',');
}

} // namespace Quorix

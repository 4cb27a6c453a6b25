/*
 * Builds the infrared receiver's sensors and remote-control keys and carries them to and from its
 * 256-byte memory and status packets. The constructor locks the first eight keys onto the module's
 * own sensors; the others hold plain pointers to push buttons they do not own. Serializing turns
 * each binding into response time, address and channel id, and deserializing looks the button up
 * in the installation, so the target module has to be present by then. RemoveReferencesTo has to
 * run before a bound module goes away.
 */
#include "Quorix/Core/Models/InfraredReceiver.h"

#include "Quorix/Commands/Commands.h"
#include "Quorix/Core/ActionLinks/ChannelActions.h"
#include "Quorix/Core/Blocks/ValueCodecs.h"
#include "Quorix/Core/Installation/Installation.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Models/ModelPattern.h"
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Exception.h"
#include "Quorix/IO/Packet.h"
#include "Quorix/Memory.h"
#include "Quorix/Translate.h"
#include "Quorix/Utils/Numbers.h"

namespace Quorix {

namespace {

constexpr int IRSensorCount = 8;
constexpr int32_t IRCaptionStride = 16;
// The captions fill 0 to 127 (8 times 16) and the 40 records of three bytes fill 128 to 247, so
// one more key would run into the fixed bytes at 248.
constexpr int32_t IRKeys = 128;
constexpr int32_t IRKeySize = 3;
constexpr uint8_t IRUnbound = 0xFF;
constexpr int32_t IRFixedZero = 248;
constexpr int32_t IRFixedHigh = 249;
constexpr uint8_t IRFixedHighValue = 0x80;
constexpr int32_t IRFeedbackTypes = 250; // pftNormal, pftSlow, pftFast
constexpr int32_t IRMainAddress = 253;
constexpr int32_t IRSerial = 254;
// The 65 ms code of the receiver's own module type.
constexpr uint8_t IRDefaultResponseTime = 5;
// The index is the offset from address 250, so reordering these entries changes the meaning of the
// stored bytes.
constexpr TFeedbackType IRFeedbackTypeOrder[] = {TFeedbackType::pftNormal, TFeedbackType::pftSlow, TFeedbackType::pftFast};

QString IRSensorCaptionFormat()
{
    return QStringLiteral("Channel %d");
}

} // namespace

void TIrSensor::TranslatePacket(const TPacket& packet)
{
    if (!packet.HasCommand() || packet.Command() != Cmd::IRModuleStatus || packet.Address() != Address()) {
        TPushButton::TranslatePacket(packet);
        return;
    }
    // Goes straight to TChannel, past the push button's own handling, and checks the size before
    // byte 1 is read. For data 0x05 a sensor with id 0x04 is long pressed, for 0x01 it is
    // released.
    TChannel::TranslatePacket(packet);
    TModule::CheckDataSize(packet, 2);
    SetStatus(IsBitSet(packet.Data(1), Id()) ? TPushButtonStatus::bsLongPressed : TPushButtonStatus::bsReleased);
}

// ---- Keys --------------------------------------------------------------------------------------

TIrButton& TIrButtons::Add(int id)
{
    return *FIrButtons.emplace_back(std::make_unique<TIrButton>(id));
}

TIrButton& TIrButtons::Button(int idx) const
{
    if (idx < 0 || idx >= Count())
        RaiseListIndexError(idx);
    return *FIrButtons[std::size_t(idx)];
}

// Searches in index order, so on a new receiver the first call binds key 8 and returns 8. A button
// that already has a key simply gets another one.
int TIrButtons::AddPreset(TPushButton* button)
{
    for (int i = 0; i < Count(); ++i) {
        TIrButton& key = *FIrButtons[std::size_t(i)];
        if (!key.Locked() && !key.Channel()) {
            key.SetChannel(button);
            return i;
        }
    }
    return -1;
}

void TIrButtons::Reset()
{
    for (const auto& key : FIrButtons)
        if (!key->Locked())
            key->Reset();
}

// Unlike Reset, this does not spare locked keys: passing the receiver itself unbinds its first
// eight keys too.
void TIrButtons::Release(const TModule& module)
{
    for (const auto& key : FIrButtons)
        if (key->Channel() && &key->Channel()->Parent() == &module)
            key->Reset();
}

// ---- TKMQ10 ------------------------------------------------------------------------------------

TKMQ10::TKMQ10() : TModule(TModuleType::KMQ10)
{
    SetDynamicAddress(true);
    for (int i = 0; i < IRSensorCount; ++i) {
        TIrSensor* sensor = AddChannel<TIrSensor>(*this, {.Id = ChannelBit(i), .ChannelIdx = i + 1});
        InitNumberedCaption(*sensor, IRSensorCaptionFormat(), i + 1);
    }
    FIrSensors = std::make_unique<TSubChannels<TIrSensor>>(Channels(), 0, IRSensorCount - 1);
    for (int k = 0; k < KeyCount; ++k) {
        TIrButton& key = FIrButtons.Add(k);
        if (k < IRSensorCount) {
            key.SetChannel(FIrSensors->GetChannelBySubIdx(k));
            key.SetLocked(true);
        }
    }
}

void TKMQ10::HandleModuleType(const TPacket& packet)
{
    ApplyModuleTypeFrame(*this, ReadModuleTypeFrame(packet, TModuleTypeLayout::mtlSerialBuild));
}

void TKMQ10::RemoveReferencesTo(const TModule& module)
{
    TModule::RemoveReferencesTo(module);
    FIrButtons.Release(module);
}

void TKMQ10::DoFactoryDefaults()
{
    TModule::DoFactoryDefaults();
    for (int i = 0; i < FIrSensors->Count(); ++i) {
        TIrSensor& sensor = *FIrSensors->GetChannelBySubIdx(i);
        InitNumberedCaption(sensor, IRSensorCaptionFormat(), sensor.ChannelIdx());
        sensor.SetResponseTime(TResponseTime::rt65ms);
        sensor.SetFeedback({TFeedbackType::pftNormal, TFeedbackType::pftSlow, TFeedbackType::pftFast});
        sensor.Actions().ClearOwnActions();
    }
    FIrButtons.Reset();
}

// Catching the error here keeps one button without a matching code from aborting the whole write.
uint8_t TKMQ10::KeyResponseTime(TPushButton& button)
{
    try {
        return FormatResponseTime(button);
    } catch (const Exception& e) {
        LogWrite(QStringLiteral("Serialize"), Tr("Quorix.Core", "%s: 65 ms stored for %s"), {e.Message(), button.GetFullCaption()});
        return IRDefaultResponseTime;
    }
}

void TKMQ10::DoSerialize(int)
{
    TModuleMemory& memory = Memory();
    for (int i = 0; i < FIrSensors->Count(); ++i) {
        TIrSensor& sensor = *FIrSensors->GetChannelBySubIdx(i);
        memory.WriteString(sensor.GetCaption(), IRCaptionStride * i, sensor.CaptionSize(), 0);
    }
    for (int k = 0; k < FIrButtons.Count(); ++k) {
        const int32_t a = IRKeys + IRKeySize * k;
        TPushButton* button = FIrButtons.Button(k).Channel();
        if (!button) {
            memory.Fill(a, a + IRKeySize - 1, IRUnbound);
            continue;
        }
        // Key 8 starts at 128 + 3 * 8 = 152, which puts the response time at 152, the address at
        // 153 and the id at 154.
        memory.SetData(a, KeyResponseTime(*button));
        memory.SetData(a + 1, button->Address());
        memory.SetData(a + 2, button->Id());
    }
    memory.SetData(IRFixedZero, 0);
    memory.SetData(IRFixedHigh, IRFixedHighValue);
    // Cleared first because the loop below only sets flags; a type taken from a sensor would
    // otherwise keep its old bit.
    memory.Fill(IRFeedbackTypes, IRFeedbackTypes + 2, 0);
    for (int i = 0; i < FIrSensors->Count(); ++i) {
        TIrSensor& sensor = *FIrSensors->GetChannelBySubIdx(i);
        for (int t = 0; t < 3; ++t)
            if (sensor.Feedback().Contains(IRFeedbackTypeOrder[t]))
                memory.WriteFlag(IRFeedbackTypes + t, true, sensor.Id());
    }
    memory.SetData(IRMainAddress, MainAddress());
    // Only the low 16 bits of the serial number are stored, and DoDeserialize does not read them
    // back.
    memory.WriteWord(IRSerial, uint16_t(Serial()), true);
}

void TKMQ10::DoDeserialize(int)
{
    const TModuleMemory& memory = Memory();
    for (int i = 0; i < FIrSensors->Count(); ++i) {
        TIrSensor& sensor = *FIrSensors->GetChannelBySubIdx(i);
        sensor.SetCaption(memory.ReadString(IRCaptionStride * i, sensor.CaptionSize(), QString()));
    }
    for (int k = 0; k < FIrButtons.Count(); ++k) {
        const int32_t a = IRKeys + IRKeySize * k;
        TIrButton& key = FIrButtons.Button(k);
        // A locked key takes only the response time from its record; the stored address and id are
        // ignored, so memory content cannot rebind it.
        if (key.Locked()) {
            if (TPushButton* sensor = key.Channel())
                sensor->SetResponseTime(ParseResponseTime(*sensor, memory.Data(a)));
            continue;
        }
        // Unbinding first ensures that an unbound record, or a receiver outside an installation,
        // leaves no old binding behind. The response time stored for such a key is not applied to
        // its button.
        key.Reset();
        if (memory.Data(a + 1) == IRUnbound || !Quorix())
            continue;
        // A key whose address and id name no push button stays unbound.
        TChannel* channel = Quorix()->Modules().GetChannelById(memory.Data(a + 1), memory.Data(a + 2), TActionType::atInitiator);
        key.SetChannel(dynamic_cast<TPushButton*>(channel));
    }
    for (int i = 0; i < FIrSensors->Count(); ++i) {
        TIrSensor& sensor = *FIrSensors->GetChannelBySubIdx(i);
        TFeedbackTypes types;
        for (int t = 0; t < 3; ++t)
            if ((memory.Data(IRFeedbackTypes + t) & sensor.Id()) != 0)
                types.Include(IRFeedbackTypeOrder[t]);
        sensor.SetFeedback(types);
    }
}

} // namespace Quorix

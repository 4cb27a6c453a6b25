#pragma once

#include "Quorix/Enums.h"
#include "Quorix/IO/Packet.h"

#include <cstdint>
#include <initializer_list>
#include <memory>

// Builders of single command frames. Each returns a new, unfinalized packet that the caller owns;
// the transport finalizes it when it writes it. Bootloader commands (0x60 to 0x6E) go at firmware
// priority, every other command at low priority.
namespace Quorix {

class IEnergyCounterSettings;

// A new packet with the priority, the address and the data bytes (data byte 0 is the command).
std::unique_ptr<TPacket> BuildPacket(TPriority priority, uint8_t address, std::initializer_list<uint8_t> data);

std::unique_ptr<TPacket> BuildBootloaderRequestPacket(uint8_t address);
std::unique_ptr<TPacket> BuildBootloaderRequestForProcessorPacket(uint8_t address, uint8_t processorNumber);
// value goes out most significant byte first, processorId least significant byte first.
std::unique_ptr<TPacket> BuildEnterBootloaderPacket(uint8_t address, TModuleType moduleType, uint16_t value,
                                                    uint16_t processorId);
std::unique_ptr<TPacket> BuildExitBootloaderPacket(uint8_t address);
std::unique_ptr<TPacket> BuildExitBootloaderByTypePacket(TModuleType moduleType);
// memoryAddress: 24 bits, most significant byte first; a wider address raises EBusError.
std::unique_ptr<TPacket> BuildWriteMemoryBlockPacket(uint8_t address, uint32_t memoryAddress, uint8_t b0, uint8_t b1,
                                                     uint8_t b2, uint8_t b3);
std::unique_ptr<TPacket> BuildWriteMemoryBlockByTypePacket(uint32_t memoryAddress, uint8_t b0, uint8_t b1,
                                                           TModuleType moduleType, uint8_t processorNumber);

std::unique_ptr<TPacket> BuildSetLcdBacklightPacket(uint8_t address, uint8_t value);
std::unique_ptr<TPacket> BuildSetButtonBacklightPacket(uint8_t address, uint8_t value);
std::unique_ptr<TPacket> BuildSetCalibrationOffsetPacket(uint8_t address, uint8_t value);
std::unique_ptr<TPacket> BuildSetCalibrationGainPacket(uint8_t address, uint8_t value);
std::unique_ptr<TPacket> BuildSetDaliPowerSupplyPacket(uint8_t address, bool enabled);
std::unique_ptr<TPacket> BuildSetTemperaturePacket(uint8_t address, uint8_t pointer, uint8_t value);
std::unique_ptr<TPacket> BuildCoolingHeatingModePacket(uint8_t address, bool cooling);
std::unique_ptr<TPacket> BuildLockLocalControlPacket(uint8_t address, bool lock);
std::unique_ptr<TPacket> BuildSetSensorZonePacket(uint8_t address, uint8_t zone);
std::unique_ptr<TPacket> BuildTemperatureRequestPacket(uint8_t address);
std::unique_ptr<TPacket> BuildTemperatureAutoSendRequestPacket(uint8_t address, uint8_t interval);
std::unique_ptr<TPacket> BuildSettingsRequestPacket(uint8_t address, uint8_t value);
std::unique_ptr<TPacket> BuildLightValueRequestPacket(uint8_t address);
std::unique_ptr<TPacket> BuildEnergyCounterStatusRequestPacket(uint8_t address, uint8_t channelMask);
std::unique_ptr<TPacket> BuildSetBlindModePacket(uint8_t address, uint8_t channelId, uint8_t mode);
std::unique_ptr<TPacket> BuildSetAnalogSensorTypePacket(uint8_t address, uint8_t channel, uint8_t sensorType);
// time goes out most significant byte first.
std::unique_ptr<TPacket> BuildSetAnalogSleepTimePacket(uint8_t address, uint8_t channel, uint16_t time);
std::unique_ptr<TPacket> BuildDaliResetAddressPacket(uint8_t address, uint8_t channel);

// The counter-value command (0xAD) for channel numbers from 1. The short form sends no value; the
// scaled form sends round(pulses per unit x value), the raw form round(value), halves to even, as
// 32 bits most significant byte first. A value that is not a finite number raises.
std::unique_ptr<TPacket> BuildSetCounterValueShortPacket(uint8_t address, uint8_t channelNumber);
// channel: the counter channel's settings interface; missing (nullptr) raises.
std::unique_ptr<TPacket> BuildSetCounterValueScaledPacket(IEnergyCounterSettings* channel, uint8_t address,
                                                          uint8_t channelNumber, double value);
std::unique_ptr<TPacket> BuildSetCounterValueRawPacket(uint8_t address, uint8_t channelNumber, double value);
// What the value is multiplied by before it is rounded into the 32 bits of the frame: the pulses
// per unit for KMQ34 (the scaled form; channel missing raises), 1 for every other module type.
double CounterValueScale(TModuleType moduleType, IEnergyCounterSettings* channel);
// The form the module understands: short for KMQ34 below build 1426, scaled for later KMQ34
// builds, raw for every other module type. channel is only needed for the scaled form.
std::unique_ptr<TPacket> BuildSetCounterValuePacket(TModuleType moduleType, uint16_t build,
                                                    IEnergyCounterSettings* channel, uint8_t address,
                                                    uint8_t channelNumber, double value);

// The module-type request a bus scan sends: low priority, RTR set, no data.
std::unique_ptr<TPacket> BuildModuleTypeRequestPacket(uint8_t address);

} // namespace Quorix

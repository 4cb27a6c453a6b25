#pragma once

#include <cstdint>
#include <memory>
#include <vector>

// How a motion or light output behaves: threshold, timer mode, timeout, reaction time and two
// flags. Motion outputs and the second-generation inputs own one parameter set each.
namespace Quorix {

class TModuleMemory;

// The two arrays of a light-dependent motion output; every other output uses the first.
enum class TPirParamsE : uint8_t { pirParamsLight = 0, pirParamsDark = 1 };

class TPirParamArray
{
public:
    // The timer modes the module knows.
    static constexpr int NonRestartableTimer = 0;
    static constexpr int RestartableTimer = 255;

    // The lowest timeout code the pages offer.
    int MinTimeout() const { return FMinTimeout; }
    void SetMinTimeout(int value) { FMinTimeout = value; }
    int Mode() const { return FMode; }
    void SetMode(int value) { FMode = value; }
    // Light threshold in the module's light units.
    uint32_t Value() const { return FValue; }
    void SetValue(uint32_t value) { FValue = value; }
    // 0 = momentary.
    int Timeout() const { return FTimeout; }
    void SetTimeout(int value) { FTimeout = value; }
    // Seconds.
    int ReactionTime() const { return FReactionTime; }
    void SetReactionTime(int value) { FReactionTime = value; }
    bool CycleProtect() const { return FCycleProtect; }
    void SetCycleProtect(bool value) { FCycleProtect = value; }
    bool ExternalOverride() const { return FExternalOverride; }
    void SetExternalOverride(bool value) { FExternalOverride = value; }

    // Bit 0 cycle protection, bit 1 external override; the other bits are written 0 and ignored.
    uint8_t GetFlags() const;
    void SetFlags(uint8_t value);

    // Mode, timeout, reaction time and flags back to 0; the threshold and the lowest timeout stay.
    void FactoryDefaults();

private:
    int FMinTimeout = 0;
    int FMode = NonRestartableTimer;
    uint32_t FValue = 0;
    int FTimeout = 0;
    int FReactionTime = 0;
    bool FCycleProtect = false;
    bool FExternalOverride = false;
};

// A fixed number of parameter arrays.
class TPirParams
{
public:
    // At least one array.
    explicit TPirParams(int count);

    int GetCount() const { return int(FArrays.size()); }
    // The first array.
    TPirParamArray& GetParameter() { return FArrays.front(); }
    // The dark array for pirParamsDark when there is one, the first otherwise.
    TPirParamArray& GetArrayE(TPirParamsE which);
    void FactoryDefaults();

private:
    std::vector<TPirParamArray> FArrays;
};

// ---- In a module's image ----------------------------------------------------------------------

// A light-dependent output also switches at 98 % of its dark threshold (written only).
uint16_t PirLowerThreshold(uint32_t threshold);
// Reaction time, mode, timeout and flags, one byte each.
void WritePirArray(TModuleMemory& memory, int32_t address, const TPirParamArray& array);
void ReadPirArray(const TModuleMemory& memory, int32_t address, TPirParamArray& array);
// The threshold and its 98 % word behind it, low bytes first.
void WritePirThresholds(TModuleMemory& memory, int32_t address, uint32_t threshold);

} // namespace Quorix

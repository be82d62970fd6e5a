#pragma once

#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivstmessage.h>

#include <memory>
#include <utility>
#include <vector>

//==============================================================================
/** One instance of a VST3 module's effect, made and driven as a host does it, with the VST3
    SDK's interfaces only.

    The component and the controller are created from the factory, initialised and joined through
    their connection points both ways. Processing is set up for 32-bit floats with a stereo main
    input, a stereo side-chain and a stereo main output. Parameter changes reach the processor in
    the next block, as automation does, and the controller at once. The component's state is
    read and restored as a host keeps it in a project. Everything is undone in reverse order on
    destruction.
*/
class Vst3Effect
{
public:
    Vst3Effect (Steinberg::IPluginFactory& factory,
                const Steinberg::TUID componentClassId,
                const Steinberg::TUID controllerClassId);
    ~Vst3Effect();

    Vst3Effect (const Vst3Effect&) = delete;
    Vst3Effect& operator= (const Vst3Effect&) = delete;

    /** True when both classes were created and joined. */
    bool isConnected() const noexcept { return componentConnection != nullptr && controllerConnection != nullptr; }

    /** Arranges the buses, sets up processing and activates the component; false when the plug-in
        refuses any step. */
    bool startProcessing (double sampleRate, int maximumBlockSize);

    /** The IDs of the controller's parameters, in the controller's order. */
    std::vector<Steinberg::Vst::ParamID> getParameterIds() const;

    /** A normalised value for the parameter: the controller takes it at once, the processor with
        the next block, at its first sample. */
    void setParameter (Steinberg::Vst::ParamID id, double normalised);

    /** The controller's normalised value of the parameter. */
    double getParameter (Steinberg::Vst::ParamID id) const;

    /** Processes one block in place of the host: two main input channels, two side-chain
        channels and two main output channels of numSamples each. False when the processor
        reports an error. */
    bool
    process (const float* const* mainInput, const float* const* sidechain, float* const* mainOutput, int numSamples);

    /** The component's state, as a host saves it. */
    std::vector<char> getState() const;

    /** Restores a saved state into the component and then the controller, as a host loads a
        project; false when the component refuses it. */
    bool setState (const std::vector<char>& state);

    Steinberg::Vst::IComponent* component = nullptr;
    Steinberg::Vst::IEditController* controller = nullptr;

private:
    class ParameterChanges;

    void stopProcessing();

    Steinberg::Vst::IConnectionPoint* componentConnection = nullptr;
    Steinberg::Vst::IConnectionPoint* controllerConnection = nullptr;
    Steinberg::Vst::IAudioProcessor* processor = nullptr;
    bool processing = false;
    std::unique_ptr<ParameterChanges> pendingChanges;
};

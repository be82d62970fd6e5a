/*
 * Hosts one VST 3 effect: it creates the component and the controller from a factory, connects
 * them, runs audio through the component's processor interface and takes everything down again.
 * Parameter changes collect in pendingChanges until the next process call, which hands them to the
 * processor and then drops them. Audio runs only between a successful startProcessing and
 * stopProcessing. State is read from the component as plain bytes and given back to the component
 * first, then to the controller.
 */
#include "Vst3Effect.h"

#include <pluginterfaces/vst/ivstparameterchanges.h>
#include <pluginterfaces/vst/vstspeaker.h>
#include <public.sdk/source/common/memorystream.h>

#include <cstring>

using namespace Steinberg;

// The SDK's interfaces, like COM's, end their objects' lives through release(), never through
// a destructor of the interface.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

namespace
{
// A successful query adds a reference, as in COM, so the caller must release the result. Returns
// nullptr when the object does not offer the interface.
template <typename Interface>
Interface* queryInterface (FUnknown& object)
{
    void* result = nullptr;
    if (object.queryInterface (Interface::iid, &result) != kResultOk)
        return nullptr;
    return static_cast<Interface*> (result);
}

/** An object of one interface that the host owns and hands to the plug-in for the length of a
    call: it answers for FUnknown and its interface, and reference counting is a formality. */
template <typename Interface>
class HostObject : public Interface
{
public:
    virtual ~HostObject() = default;

    tresult PLUGIN_API queryInterface (const TUID interfaceId, void** object) override
    {
        if (FUnknownPrivate::iidEqual (interfaceId, FUnknown::iid) ||
            FUnknownPrivate::iidEqual (interfaceId, Interface::iid))
        {
            *object = this;
            return kResultOk;
        }

        *object = nullptr;
        return kNoInterface;
    }

    // The constant answers mean that release() never deletes and addRef() never prolongs a life. A
    // pointer that the plug-in keeps after the call dangles once the host destroys the object.
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }
};

/** One parameter's changes within a block. */
class ParameterValueQueue final : public HostObject<Vst::IParamValueQueue>
{
public:
    explicit ParameterValueQueue (Vst::ParamID parameterId) : id (parameterId) {}

    Vst::ParamID PLUGIN_API getParameterId() override { return id; }
    int32 PLUGIN_API getPointCount() override { return static_cast<int32> (points.size()); }

    tresult PLUGIN_API getPoint (int32 index, int32& sampleOffset, Vst::ParamValue& value) override
    {
        if (index < 0 || index >= getPointCount())
            return kInvalidArgument;

        sampleOffset = points[static_cast<size_t> (index)].first;
        value = points[static_cast<size_t> (index)].second;
        return kResultOk;
    }

    // Appends in call order, without sorting by offset or replacing a point at the same offset.
    // The index handed back is the new point's position, 0 for the first.
    tresult PLUGIN_API addPoint (int32 sampleOffset, Vst::ParamValue value, int32& index) override
    {
        index = getPointCount();
        points.emplace_back (sampleOffset, value);
        return kResultOk;
    }

private:
    Vst::ParamID id;
    std::vector<std::pair<int32, Vst::ParamValue>> points;
};
} // namespace

/** The parameter changes handed to the processor with one block. */
class Vst3Effect::ParameterChanges final : public HostObject<Vst::IParameterChanges>
{
public:
    int32 PLUGIN_API getParameterCount() override { return static_cast<int32> (queues.size()); }

    Vst::IParamValueQueue* PLUGIN_API getParameterData (int32 index) override
    {
        if (index < 0 || index >= getParameterCount())
            return nullptr;
        return queues[static_cast<size_t> (index)].get();
    }

    // Keeps one queue per parameter by returning the existing one for a known id. Adding ids 7, 9
    // and 7 gives the indexes 0, 1 and 0, and two queues.
    Vst::IParamValueQueue* PLUGIN_API addParameterData (const Vst::ParamID& id, int32& index) override
    {
        for (size_t i = 0; i < queues.size(); ++i)
            if (queues[i]->getParameterId() == id)
            {
                index = static_cast<int32> (i);
                return queues[i].get();
            }

        index = getParameterCount();
        queues.push_back (std::make_unique<ParameterValueQueue> (id));
        return queues.back().get();
    }

    void clear() { queues.clear(); }

private:
    // Held through pointers so that a queue keeps its address when the vector grows, since callers
    // are given raw pointers to it.
    std::vector<std::unique_ptr<ParameterValueQueue>> queues;
};

#pragma GCC diagnostic pop

//==============================================================================
Vst3Effect::Vst3Effect (IPluginFactory& factory, const TUID componentClassId, const TUID controllerClassId)
    : pendingChanges (std::make_unique<ParameterChanges>())
{
    void* created = nullptr;
    if (factory.createInstance (componentClassId, Vst::IComponent::iid, &created) == kResultOk)
        component = static_cast<Vst::IComponent*> (created);

    created = nullptr;
    if (factory.createInstance (controllerClassId, Vst::IEditController::iid, &created) == kResultOk)
        controller = static_cast<Vst::IEditController*> (created);

    if (component == nullptr || controller == nullptr)
        return;

    // Initialisation comes before any other use of the two objects. The null context means that
    // the plug-in gets no host application object to query.
    component->initialize (nullptr);
    controller->initialize (nullptr);

    componentConnection = queryInterface<Vst::IConnectionPoint> (*component);
    controllerConnection = queryInterface<Vst::IConnectionPoint> (*controller);

    if (componentConnection != nullptr && controllerConnection != nullptr)
    {
        // Each side is given the other, so that messages can travel in both directions.
        componentConnection->connect (controllerConnection);
        controllerConnection->connect (componentConnection);
    }
}

// The order matters: processing stops while the processor is still held, the connection is undone
// while both ends are alive, and each object is terminated before its last reference here is
// released.
Vst3Effect::~Vst3Effect()
{
    stopProcessing();

    if (processor != nullptr)
        processor->release();

    if (componentConnection != nullptr && controllerConnection != nullptr)
    {
        componentConnection->disconnect (controllerConnection);
        controllerConnection->disconnect (componentConnection);
    }

    // Released outside the check above, because one side may offer a connection point when the
    // other does not, and that reference must still be given back.
    for (auto* connection : { componentConnection, controllerConnection })
        if (connection != nullptr)
            connection->release();

    if (controller != nullptr)
    {
        controller->terminate();
        controller->release();
    }

    if (component != nullptr)
    {
        component->terminate();
        component->release();
    }
}

// The bus arrangement and the setup must reach the component while it is inactive, so a running
// effect has to be stopped before it is started with another rate or block size. Returns false at
// the first step that the plug-in refuses.
bool Vst3Effect::startProcessing (double sampleRate, int maximumBlockSize)
{
    if (component == nullptr)
        return false;

    // Queried once and kept across stops and restarts; the destructor releases it.
    if (processor == nullptr)
        processor = queryInterface<Vst::IAudioProcessor> (*component);

    if (processor == nullptr)
        return false;

    // Input bus 0 is the main pair and bus 1 the side-chain pair; process() fills its buses in the
    // same order.
    Vst::SpeakerArrangement inputs[] = { Vst::SpeakerArr::kStereo, Vst::SpeakerArr::kStereo };
    Vst::SpeakerArrangement outputs[] = { Vst::SpeakerArr::kStereo };

    if (processor->setBusArrangements (inputs, 2, outputs, 1) != kResultOk)
        return false;

    component->activateBus (Vst::kAudio, Vst::kInput, 0, true);
    component->activateBus (Vst::kAudio, Vst::kInput, 1, true);
    component->activateBus (Vst::kAudio, Vst::kOutput, 0, true);

    Vst::ProcessSetup setup { Vst::kRealtime, Vst::kSample32, maximumBlockSize, sampleRate };

    // The || stops at the first failure, so the component is activated only after it has accepted
    // the setup.
    if (processor->setupProcessing (setup) != kResultOk || component->setActive (true) != kResultOk)
        return false;

    // The answer is not checked, because the SDK's base class answers "not implemented" here
    // without that being a failure.
    processor->setProcessing (true);
    processing = true;
    return true;
}

void Vst3Effect::stopProcessing()
{
    // Makes repeated calls harmless, the destructor's among them. It also guards the pointers
    // below, since processing becomes true only after both were found.
    if (!processing)
        return;

    processor->setProcessing (false);
    component->setActive (false);
    processing = false;
}

std::vector<Vst::ParamID> Vst3Effect::getParameterIds() const
{
    std::vector<Vst::ParamID> ids;

    if (controller == nullptr)
        return ids;

    // An entry whose info cannot be read is skipped, so a position in the result need not equal
    // the controller's index.
    for (int32 index = 0; index < controller->getParameterCount(); ++index)
    {
        Vst::ParameterInfo info {};
        if (controller->getParameterInfo (index, info) == kResultOk)
            ids.push_back (info.id);
    }

    return ids;
}

void Vst3Effect::setParameter (Vst::ParamID id, double normalised)
{
    int32 index = 0;
    pendingChanges->addParameterData (id, index)->addPoint (0, normalised, index);
    controller->setParamNormalized (id, normalised);
}

double Vst3Effect::getParameter (Vst::ParamID id) const
{
    return controller->getParamNormalized (id);
}

// Each bus needs two valid channels of numSamples samples, and numSamples must not exceed the
// block size given to startProcessing. When not processing, it returns false and leaves the output
// and the pending changes alone.
bool Vst3Effect::process (const float* const* mainInput,
                          const float* const* sidechain,
                          float* const* mainOutput,
                          int numSamples)
{
    if (!processing)
        return false;

    // The interface takes writable channel pointers; the plug-in only reads its inputs.
    float* mainChannels[] = { const_cast<float*> (mainInput[0]), const_cast<float*> (mainInput[1]) };
    float* sidechainChannels[] = { const_cast<float*> (sidechain[0]), const_cast<float*> (sidechain[1]) };
    float* outputChannels[] = { mainOutput[0], mainOutput[1] };

    Vst::AudioBusBuffers inputs[2];
    inputs[0].numChannels = 2;
    inputs[0].channelBuffers32 = mainChannels;
    inputs[1].numChannels = 2;
    inputs[1].channelBuffers32 = sidechainChannels;

    Vst::AudioBusBuffers outputs[1];
    outputs[0].numChannels = 2;
    outputs[0].channelBuffers32 = outputChannels;

    // The fields not set below keep the null defaults of the SDK's constructor, so the plug-in
    // receives no events and no transport context.
    Vst::ProcessData data;
    data.processMode = Vst::kRealtime;
    data.symbolicSampleSize = Vst::kSample32;
    data.numSamples = numSamples;
    data.numInputs = 2;
    data.numOutputs = 1;
    data.inputs = inputs;
    data.outputs = outputs;
    data.inputParameterChanges = pendingChanges.get();

    const bool processed = processor->process (data) == kResultOk;
    // Cleared whatever the plug-in answered, so the changes of a failed block are not sent again
    // with the next one.
    pendingChanges->clear();
    return processed;
}

std::vector<char> Vst3Effect::getState() const
{
    MemoryStream stream;

    if (component == nullptr || component->getState (&stream) != kResultOk)
        return {};

    // The bytes are copied out because the stream's memory goes away with the stream. An empty
    // result can mean a failure or an empty state.
    const char* data = stream.getData();
    return std::vector<char> (data, data + stream.getSize());
}

bool Vst3Effect::setState (const std::vector<char>& state)
{
    if (component == nullptr)
        return false;

    // The stream works directly on the memory it is given and wants it writable, hence a copy that
    // outlives both streams.
    std::vector<char> copy (state);
    MemoryStream forComponent (copy.data(), static_cast<TSize> (copy.size()));

    if (component->setState (&forComponent) != kResultOk)
        return false;

    // Hosts pass on the controller's answer to nobody: JUCE's controller takes the restored values
    // from the processor and then answers as the SDK's base class does, "not implemented".
    MemoryStream forController (copy.data(), static_cast<TSize> (copy.size()));
    // The controller gets a stream of its own because reading has moved the position of the first
    // one.
    controller->setComponentState (&forController);
    return true;
}

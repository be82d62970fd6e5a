// The VST3 SDK's definitions that a host compiles into itself: FUnknown's reference counting,
// the interface IDs of the base and VST interfaces, and the memory stream that carries states,
// from the SDK that JUCE bundles.
#include <pluginterfaces/base/coreiids.cpp>
#include <pluginterfaces/base/funknown.cpp>
#include <public.sdk/source/common/memorystream.cpp>
#include <public.sdk/source/vst/vstinitiids.cpp>

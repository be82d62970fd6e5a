// The VST3 SDK's definitions that a host compiles into itself: FUnknown's reference counting
// and the interface IDs of the base and VST interfaces, from the SDK that JUCE bundles.
#include <pluginterfaces/base/coreiids.cpp>
#include <pluginterfaces/base/funknown.cpp>
#include <public.sdk/source/vst/vstinitiids.cpp>

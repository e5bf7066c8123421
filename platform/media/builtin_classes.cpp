#include "media/builtin_classes.h"

#include <array>

#include "media/capture_graph_builder.h"
#include "media/device_enumerator.h"
#include "media/filter_graph.h"
#include "media/smart_tee.h"
#include "media/video_renderer.h"

namespace platform::media {

const ClassEntry* findBuiltinClass(REFCLSID clsid) {
    static const std::array<ClassEntry, 5> classes = {{
        {&CLSID_FilterGraph, &createObject<FilterGraph>},
        {&CLSID_CaptureGraphBuilder, &createObject<CaptureGraphBuilder>},
        {&CLSID_SystemDeviceEnum, &createObject<DeviceEnumerator>},
        {&CLSID_VideoRenderer, &createObject<VideoRenderer>},
        {&CLSID_SmartTee, &createObject<SmartTee>},
    }};
    for (const auto& entry : classes) {
        if (*entry.clsid == clsid) {
            return &entry;
        }
    }
    return nullptr;
}

} // namespace platform::media

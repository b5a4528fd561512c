#pragma once

#include <QtGlobal>

// Every test program runs in a private home, where GStreamer would rescan all its plugins: the
// camera tests share one registry file under the build folder instead (VENDREL_GST_REGISTRY,
// defined by their test folders). Included by one file of each such folder.
inline const bool GStreamerRegistrySet = [] {
    if (qEnvironmentVariableIsEmpty("GST_REGISTRY_1_0"))
        qputenv("GST_REGISTRY_1_0", VENDREL_GST_REGISTRY);
    return true;
}();

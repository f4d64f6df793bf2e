// Sanitizer builds only. SDL loads the GL and EGL display drivers when a
// window or offscreen renderer opens and unloads them when it closes; what
// the drivers keep for the process then looks leaked, from modules the leak
// checker can no longer name. Loading them here first, never to be unloaded,
// keeps what they hold reachable and their names known, so the suppressions
// file can name exactly these libraries.
#include <dlfcn.h>
#include <link.h>

#include <string>

namespace {

struct KeepDisplayDrivers {
    KeepDisplayDrivers() {
        for (const char* lib :
             {"libEGL.so.1", "libEGL_mesa.so.0", "libGL.so.1", "libGLX.so.0", "libGLX_mesa.so.0"})
            dlopen(lib, RTLD_LAZY | RTLD_NODELETE);
        // Mesa's software driver sits in the dri/ folder beside its EGL library.
        void* egl = dlopen("libEGL_mesa.so.0", RTLD_LAZY | RTLD_NOLOAD);
        link_map* map = nullptr;
        if (!egl || dlinfo(egl, RTLD_DI_LINKMAP, &map) != 0 || !map) return;
        std::string path = map->l_name;
        path.erase(path.find_last_of('/') + 1);
        for (const char* driver : {"dri/swrast_dri.so", "dri/kms_swrast_dri.so"})
            dlopen((path + driver).c_str(), RTLD_LAZY | RTLD_NODELETE);
    }
} keep;

}  // namespace

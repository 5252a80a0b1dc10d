// Two things a window test needs from the X server that xdotool does not do:
//   x_window_tool shot WINDOW FILE.png     writes what WINDOW (an id, as xdotool prints it) shows now
//   x_window_tool steal-focus SECONDS      maps a small window of its own in the screen's bottom-right
//   corner,
//                                          takes the keyboard focus for it and holds it for SECONDS
// so a test can take the focus away from the game the way a second program does and look at the result.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

int Shot(Display* dpy, Window window, const char* file) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(dpy, window, &attributes)) {
        std::fprintf(stderr, "no window 0x%lx\n", window);
        return 1;
    }
    XImage* image = XGetImage(dpy, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (!image) {
        std::fprintf(stderr, "could not read window 0x%lx\n", window);
        return 1;
    }
    std::vector<unsigned char> rgb(static_cast<size_t>(image->width) * image->height * 3);
    for (int y = 0; y < image->height; ++y) {
        for (int x = 0; x < image->width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            unsigned char* out = &rgb[(static_cast<size_t>(y) * image->width + x) * 3];
            out[0] = static_cast<unsigned char>((pixel & image->red_mask) >> __builtin_ctzl(image->red_mask));
            out[1] =
                static_cast<unsigned char>((pixel & image->green_mask) >> __builtin_ctzl(image->green_mask));
            out[2] =
                static_cast<unsigned char>((pixel & image->blue_mask) >> __builtin_ctzl(image->blue_mask));
        }
    }
    const int ok = stbi_write_png(file, image->width, image->height, 3, rgb.data(), image->width * 3);
    XDestroyImage(image);
    if (!ok) {
        std::fprintf(stderr, "could not write %s\n", file);
        return 1;
    }
    return 0;
}

int StealFocus(Display* dpy, double seconds) {
    const int screen = DefaultScreen(dpy);
    const int w = 40, h = 40;
    const Window window = XCreateSimpleWindow(dpy, RootWindow(dpy, screen), DisplayWidth(dpy, screen) - w,
                                              DisplayHeight(dpy, screen) - h, w, h, 0,
                                              BlackPixel(dpy, screen), WhitePixel(dpy, screen));
    XSelectInput(dpy, window, StructureNotifyMask);
    XMapWindow(dpy, window);
    for (XEvent e;;) {  // focus can only go to a window that is on the screen
        XNextEvent(dpy, &e);
        if (e.type == MapNotify) break;
    }
    XSetInputFocus(dpy, window, RevertToParent, CurrentTime);
    XSync(dpy, False);
    usleep(static_cast<useconds_t>(seconds * 1e6));
    XDestroyWindow(dpy, window);
    XSync(dpy, False);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (!((mode == "shot" && argc == 4) || (mode == "steal-focus" && argc == 3))) {
        std::fprintf(stderr, "usage: x_window_tool shot WINDOW FILE.png | steal-focus SECONDS\n");
        return 2;
    }
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    const int status = mode == "shot" ? Shot(dpy, std::strtoul(argv[2], nullptr, 0), argv[3])
                                      : StealFocus(dpy, std::atof(argv[2]));
    XCloseDisplay(dpy);
    return status;
}

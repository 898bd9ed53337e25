// startup-probe SETTLE_MS PROGRAM [ARGS...]: starts PROGRAM on the X display ($DISPLAY) and
// prints, as "name value" lines:
//   startup_ms    time from just before the program was started to the first drawing into its
//                 top-level window once mapped (the X Damage extension reports it);
//   cpu_ms        CPU time the program had used by then;
//   rss_kb        its resident memory (VmRSS) SETTLE_MS after that first drawing,
//   rss_anon_kb   the part of it that is the program's own (RssAnon: heap, images),
//   font_file_kb  the part that is font files mapped by FreeType;
//   window        the size of the window that was drawn.
// Then it stops the program. The program is not changed or told anything: the probe watches the
// display from outside, so the same measurement serves the drill and the bare window.

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>

namespace {

double nowMs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

std::string procPath(pid_t pid, const char *name)
{
    return "/proc/" + std::to_string(pid) + "/" + name;
}

// A field of /proc/PID/status in kB (VmRSS, RssAnon), or -1.
long statusKb(pid_t pid, const char *field)
{
    FILE *file = std::fopen(procPath(pid, "status").c_str(), "r");
    if (!file)
        return -1;
    char line[256];
    long kb = -1;
    const std::size_t length = std::strlen(field);
    while (std::fgets(line, sizeof line, file)) {
        if (std::strncmp(line, field, length) == 0 && line[length] == ':')
            kb = std::strtol(line + length + 1, nullptr, 10);
    }
    std::fclose(file);
    return kb;
}

bool endsWith(const std::string &text, const char *end)
{
    const std::size_t length = std::strlen(end);
    return text.size() >= length && text.compare(text.size() - length, length, end) == 0;
}

// Resident kB of the program's mappings of font files: the pages of the faces it has read.
long fontFileKb(pid_t pid)
{
    FILE *file = std::fopen(procPath(pid, "smaps").c_str(), "r");
    if (!file)
        return -1;
    char line[4096];
    bool font = false;
    long kb = 0;
    while (std::fgets(line, sizeof line, file)) {
        unsigned long from = 0, to = 0;
        char permissions[8] = {};
        if (std::sscanf(line, "%lx-%lx %7s", &from, &to, permissions) == 3) {
            // A mapping's first line: addresses, permissions, offset, device, inode, path.
            std::string text(line);
            while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
                text.pop_back();
            font = endsWith(text, ".ttf") || endsWith(text, ".ttc") || endsWith(text, ".otf");
        } else if (font && std::strncmp(line, "Rss:", 4) == 0) {
            kb += std::strtol(line + 4, nullptr, 10);
        }
    }
    std::fclose(file);
    return kb;
}

// CPU time the program's threads have used so far (the scheduler's own count, in ns).
double cpuMs(pid_t pid)
{
    const std::string folder = procPath(pid, "task");
    double total = 0;
    if (DIR *tasks = opendir(folder.c_str())) {
        while (const dirent *entry = readdir(tasks)) {
            if (entry->d_name[0] == '.')
                continue;
            FILE *file = std::fopen((folder + "/" + entry->d_name + "/schedstat").c_str(), "r");
            if (!file)
                continue;
            unsigned long long ns = 0;
            if (std::fscanf(file, "%llu", &ns) == 1)
                total += double(ns) / 1e6;
            std::fclose(file);
        }
        closedir(tasks);
    }
    return total;
}

// Windows can be gone by the time the probe asks about them: such errors are expected.
int ignoreErrors(Display *, XErrorEvent *)
{
    return 0;
}

void stop(pid_t pid)
{
    kill(pid, SIGTERM);
    for (int i = 0; i < 100; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return;
        usleep(20000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 3) {
        std::fputs("usage: startup-probe SETTLE_MS PROGRAM [ARGS...]\n", stderr);
        return 2;
    }
    const int settleMs = std::atoi(argv[1]);
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fputs("startup-probe: cannot open the X display\n", stderr);
        return 2;
    }
    int damageEvent = 0, damageError = 0;
    if (!XDamageQueryExtension(display, &damageEvent, &damageError)) {
        std::fputs("startup-probe: the X server has no Damage extension\n", stderr);
        return 2;
    }
    XSetErrorHandler(ignoreErrors);
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    const double start = nowMs();
    const pid_t pid = fork();
    if (pid < 0) {
        std::perror("startup-probe: fork");
        return 2;
    }
    if (pid == 0) {
        close(ConnectionNumber(display));
        execv(argv[2], argv + 2);
        std::perror("startup-probe: exec");
        _exit(127);
    }

    std::set<Window> mapped;
    std::map<Window, std::pair<int, int>> sizes;
    double painted = -1;
    Window paintedWindow = 0;
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    while (painted < 0) {
        if (nowMs() - start > 60000) {
            std::fputs("startup-probe: no window was drawn within 60 s\n", stderr);
            stop(pid);
            return 1;
        }
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            std::fputs("startup-probe: the program ended before drawing a window\n", stderr);
            return 1;
        }
        if (!XPending(display)) {
            poll(&connection, 1, 50);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        switch (event.type) {
        case CreateNotify:
            // Watched from its creation on, so that no drawing after the map can be missed.
            if (event.xcreatewindow.parent == root) {
                XDamageCreate(display, event.xcreatewindow.window, XDamageReportNonEmpty);
                sizes[event.xcreatewindow.window] = {event.xcreatewindow.width,
                                                     event.xcreatewindow.height};
            }
            break;
        case ConfigureNotify:
            sizes[event.xconfigure.window] = {event.xconfigure.width, event.xconfigure.height};
            break;
        case MapNotify:
            mapped.insert(event.xmap.window);
            break;
        default:
            if (event.type == damageEvent + XDamageNotify) {
                const auto &damage = reinterpret_cast<const XDamageNotifyEvent &>(event);
                if (mapped.count(damage.drawable)) {
                    painted = nowMs();
                    paintedWindow = damage.drawable;
                }
            }
            break;
        }
    }

    const double cpuAtPaint = cpuMs(pid);
    usleep(useconds_t(settleMs) * 1000);
    const long rss = statusKb(pid, "VmRSS");
    const long anonymous = statusKb(pid, "RssAnon");
    const long fonts = fontFileKb(pid);
    stop(pid);
    XCloseDisplay(display);

    std::printf("startup_ms %.2f\n", painted - start);
    std::printf("cpu_ms %.2f\n", cpuAtPaint);
    std::printf("rss_kb %ld\n", rss);
    std::printf("rss_anon_kb %ld\n", anonymous);
    std::printf("font_file_kb %ld\n", fonts);
    std::printf("window %dx%d\n", sizes[paintedWindow].first, sizes[paintedWindow].second);
    return 0;
}

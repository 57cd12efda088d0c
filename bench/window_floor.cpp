// The floor for the window: what any SDL2 + OpenGL 3.3 program pays here,
// with nothing of the game. It opens a window, clears it and presents, and
// reports that first frame as the game's --frame-stats does, so that
// bench/desktop_startup.sh runs the two side by side. Given a number of
// seconds it then goes on clearing and presenting at 60 fps, paced as the
// game is (a sleep to each frame's slot), and reports the frame times'
// 99th percentile and worst and the processor time per frame: the floor of
// bench/desktop_frames.sh's figures on this machine at its present load.
//   window_floor [WIDTH HEIGHT [SECONDS]]
#include <SDL.h>
#include <SDL_opengl.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

double Seconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void Paced(SDL_Window* window, double seconds) {
    using Clock = std::chrono::steady_clock;
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60.0));
    std::vector<double> frames;
    const double processorStart = Seconds(CLOCK_PROCESS_CPUTIME_ID);
    auto last = Clock::now();
    auto due = last + period;
    for (int i = 0; i < static_cast<int>(seconds * 60.0); ++i) {
        glClear(GL_COLOR_BUFFER_BIT);
        SDL_GL_SwapWindow(window);
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
        }
        if (Clock::now() < due) std::this_thread::sleep_until(due);
        due += period;
        if (due <= Clock::now()) due = Clock::now() + period;
        const auto now = Clock::now();
        frames.push_back(std::chrono::duration<double>(now - last).count() * 1000.0);
        last = now;
    }
    const double processor = (Seconds(CLOCK_PROCESS_CPUTIME_ID) - processorStart) * 1000.0;
    std::sort(frames.begin(), frames.end());
    std::fprintf(stderr,
                 "window_floor: %zu frames at 60 fps: frame time 99th percentile %.2f ms, worst "
                 "%.2f ms; processor per frame %.2f ms\n",
                 frames.size(), frames[frames.size() * 99 / 100], frames.back(),
                 processor / static_cast<double>(frames.size()));
}

}  // namespace

int main(int argc, char** argv) {
    const int width = argc > 2 ? std::atoi(argv[1]) : 1280;
    const int height = argc > 2 ? std::atoi(argv[2]) : 720;
    const double seconds = argc > 3 ? std::atof(argv[3]) : 0.0;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "window_floor: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          width, height, SDL_WINDOW_OPENGL);
    SDL_GLContext context = window != nullptr ? SDL_GL_CreateContext(window) : nullptr;
    if (context == nullptr) {
        std::fprintf(stderr, "window_floor: %s\n", SDL_GetError());
        return 1;
    }
    glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapWindow(window);
    std::fprintf(stderr, "window_floor: first frame presented at %.6f s, processor %.2f ms\n",
                 Seconds(CLOCK_REALTIME), 1000.0 * Seconds(CLOCK_PROCESS_CPUTIME_ID));
    if (seconds > 0.0) Paced(window, seconds);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

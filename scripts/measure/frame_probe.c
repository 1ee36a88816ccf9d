/* frame_probe: an LD_PRELOAD library that stamps every frame a program draws into its SDL window
 * with the wall clock and the process's CPU time, one line per call into $FRAME_PROBE_OUT: "f"
 * where a frame is drawn (SDL_RenderPresent with an SDL renderer; SDL_GetWindowSurface when the
 * program draws into the window's buffer itself, which it asks for every frame, changed or not)
 * and "p" where pixels are sent (SDL_UpdateWindowSurface, SDL_UpdateWindowSurfaceRects). It
 * changes nothing in the program, so any two builds can be measured the same way
 * (window_figures.py uses it).
 *
 *   cc -O2 -shared -fPIC -o frame_probe.so frame_probe.c -ldl
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static FILE* out;

static void Stamp(char kind) {
    if (!out) {
        const char* path = getenv("FRAME_PROBE_OUT");
        out = fopen(path ? path : "/dev/null", "w");
        if (!out) return;
        setvbuf(out, NULL, _IOLBF, 0);
    }
    struct timespec wall, cpu;
    clock_gettime(CLOCK_MONOTONIC, &wall);
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
    fprintf(out, "%c %.6f %.6f\n", kind, (double)wall.tv_sec + (double)wall.tv_nsec * 1e-9,
            (double)cpu.tv_sec + (double)cpu.tv_nsec * 1e-9);
}

void SDL_RenderPresent(void* renderer) {
    static void (*real)(void*);
    if (!real) *(void**)&real = dlsym(RTLD_NEXT, "SDL_RenderPresent");
    real(renderer);
    Stamp('f');
}

int SDL_UpdateWindowSurface(void* window) {
    static int (*real)(void*);
    if (!real) *(void**)&real = dlsym(RTLD_NEXT, "SDL_UpdateWindowSurface");
    const int result = real(window);
    Stamp('p');
    return result;
}

int SDL_UpdateWindowSurfaceRects(void* window, const void* rects, int count) {
    static int (*real)(void*, const void*, int);
    if (!real) *(void**)&real = dlsym(RTLD_NEXT, "SDL_UpdateWindowSurfaceRects");
    const int result = real(window, rects, count);
    Stamp('p');
    return result;
}

void* SDL_GetWindowSurface(void* window) {
    static void* (*real)(void*);
    if (!real) *(void**)&real = dlsym(RTLD_NEXT, "SDL_GetWindowSurface");
    void* surface = real(window);
    Stamp('f');
    return surface;
}

/* Watches a program start on an Xvfb screen: when its first top-level window
 * maps, when the screen last changes (the first frame from which it no longer
 * changes), and how much memory the program holds a while after the map.
 *
 *   sonda_avvio FRAMEBUFFER_FILE WATCH_MS RSS_AFTER_MS -- PROGRAM [ARGS...]
 *
 * FRAMEBUFFER_FILE is the screen file of `Xvfb -fbdir`: it is read directly,
 * so watching costs no round trip to the server. The program is started here,
 * so the times count from its very start. Prints one line:
 *   map_ms=... stable_ms=... changes=... rss_kib=... anon_kib=... heap_kib=...
 * (-1 for what was never seen) and ends the program. */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec * 1e3 + (double)t.tv_nsec / 1e6;
}

/* Resident memory of a process in KiB: all of it, its anonymous part, and the
 * part in the main heap ([heap] mapping). */
static void memory(pid_t pid, long* rss, long* anon, long* heap) {
  char path[64];
  char line[512];
  *rss = *anon = *heap = -1;
  snprintf(path, sizeof path, "/proc/%d/smaps_rollup", (int)pid);
  FILE* f = fopen(path, "r");
  if (f != NULL) {
    while (fgets(line, sizeof line, f) != NULL) {
      if (strncmp(line, "Rss:", 4) == 0) *rss = strtol(line + 4, NULL, 10);
      if (strncmp(line, "Anonymous:", 10) == 0) *anon = strtol(line + 10, NULL, 10);
    }
    fclose(f);
  }
  snprintf(path, sizeof path, "/proc/%d/smaps", (int)pid);
  f = fopen(path, "r");
  if (f != NULL) {
    int in_heap = 0;
    while (fgets(line, sizeof line, f) != NULL) {
      /* A mapping's first line starts with its address in lower-case hex; the
       * lines of its fields start with a capitalised name. */
      const int header = (line[0] >= '0' && line[0] <= '9') || (line[0] >= 'a' && line[0] <= 'f');
      if (header) {
        in_heap = strstr(line, "[heap]") != NULL;
      } else if (in_heap && strncmp(line, "Rss:", 4) == 0) {
        *heap = strtol(line + 4, NULL, 10);
        in_heap = 0;
      }
    }
    fclose(f);
  }
}

int main(int argc, char** argv) {
  if (argc < 6 || strcmp(argv[4], "--") != 0) {
    fprintf(stderr, "usage: %s FRAMEBUFFER_FILE WATCH_MS RSS_AFTER_MS -- PROGRAM [ARGS...]\n", argv[0]);
    return 2;
  }
  const char* fb_file = argv[1];
  const double watch_ms = atof(argv[2]);
  const double rss_after = atof(argv[3]);

  Display* dpy = XOpenDisplay(NULL);
  if (dpy == NULL) {
    fprintf(stderr, "sonda_avvio: cannot open the display\n");
    return 2;
  }
  const Window root = DefaultRootWindow(dpy);
  XSelectInput(dpy, root, SubstructureNotifyMask);
  XSync(dpy, False);

  const int fd = open(fb_file, O_RDONLY);
  struct stat st;
  if (fd < 0 || fstat(fd, &st) != 0 || st.st_size <= 0) {
    fprintf(stderr, "sonda_avvio: cannot read %s\n", fb_file);
    return 2;
  }
  const size_t size = (size_t)st.st_size;
  const unsigned char* fb = mmap(NULL, size, PROT_READ, MAP_SHARED, fd, 0);
  unsigned char* last = malloc(size);
  if (fb == MAP_FAILED || last == NULL) return 2;
  memcpy(last, fb, size);

  const double t0 = now_ms();
  const pid_t pid = fork();
  if (pid == 0) {
    close(ConnectionNumber(dpy));
    execvp(argv[5], argv + 5);
    _exit(127);
  }
  if (pid < 0) return 2;

  double t_map = -1, t_change = -1;
  long changes = 0, rss = -1, anon = -1, heap = -1;
  int exited = 0;
  for (;;) {
    const double t = now_ms();
    while (XPending(dpy) > 0) {
      XEvent e;
      XNextEvent(dpy, &e);
      if (e.type == MapNotify && !e.xmap.override_redirect && t_map < 0) t_map = now_ms() - t0;
    }
    if (memcmp(last, fb, size) != 0) {
      memcpy(last, fb, size);
      t_change = now_ms() - t0;
      ++changes;
    }
    if (t_map >= 0 && rss < 0 && t - t0 >= t_map + rss_after) memory(pid, &rss, &anon, &heap);
    if (t - t0 >= watch_ms && (rss >= 0 || t_map < 0)) break;
    int status;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      exited = 1;
      break;
    }
    const struct timespec pause = {0, 1000000};
    nanosleep(&pause, NULL);
  }
  if (!exited) {
    kill(pid, SIGTERM);
    for (int i = 0; i < 200; ++i) {
      if (waitpid(pid, NULL, WNOHANG) == pid) {
        exited = 1;
        break;
      }
      const struct timespec pause = {0, 10000000};
      nanosleep(&pause, NULL);
    }
    if (!exited) {
      kill(pid, SIGKILL);
      waitpid(pid, NULL, 0);
    }
  }
  printf("map_ms=%.1f stable_ms=%.1f changes=%ld rss_kib=%ld anon_kib=%ld heap_kib=%ld\n", t_map, t_change, changes,
         rss, anon, heap);
  XCloseDisplay(dpy);
  return 0;
}

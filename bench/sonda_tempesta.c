/* Drags a program's window edge, as a window manager would while a player
 * drags it: a storm of new sizes, then nothing, and what that cost.
 *
 *   sonda_tempesta FRAMEBUFFER_FILE PID [STEPS] [PAUSE_MS] [QUIET_MS]
 *
 * The top-level window of process PID (by _NET_WM_PID; the largest one shown)
 * is first brought to the whole screen's size and left until the program is
 * quiet; then it gets STEPS sizes (50), each 8 pixels narrower and 6 lower
 * than the one before, PAUSE_MS apart (50); then it is left until the program
 * is quiet again; last, one more resize to a size shown neither before nor in
 * the storm, and again until quiet. "Quiet" means neither the process's CPU
 * time nor the screen changed for QUIET_MS (1500: long enough for a worker
 * that ends a second after its last task). FRAMEBUFFER_FILE is the screen
 * file of `Xvfb -fbdir`, read directly. Prints one line:
 *   storm_cpu_ms=... settle_ms=... screen_ms=... single_cpu_ms=... single_settle_ms=... idle_cpu_ms=...
 *   storm_faults=... rss_before_kib=... rss_after_kib=... single_screen_ms=... size=WxH
 * CPU is the process's user + system time (all its threads, those ended
 * included), from just before the first resize until quiet; settle_ms is how
 * long after the last resize the process last used CPU or changed the screen,
 * screen_ms how long after it the screen last changed (single_screen_ms, the
 * same after the single resize); idle_cpu_ms is the CPU
 * used in the second before the storm; storm_faults the minor page faults
 * the storm cost (fresh memory touched: dear on a virtual machine); the
 * resident memory just before the storm and once it is quiet after it; size
 * the window's size at the end. */
#define _GNU_SOURCE
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec * 1e3 + (double)t.tv_nsec / 1e6;
}

static void pause_ms(double ms) {
  if (ms <= 0) return;
  struct timespec p = {(time_t)(ms / 1000), (long)((ms - 1000 * (long)(ms / 1000)) * 1e6)};
  nanosleep(&p, NULL);
}

/* User + system time of the whole process, in ms, and its minor page faults
 * so far; -1 once it is gone. */
static double cpu_ms_faults(int pid, long* faults) {
  char path[64], buf[2048];
  snprintf(path, sizeof path, "/proc/%d/stat", pid);
  FILE* f = fopen(path, "r");
  if (f == NULL) return -1;
  const size_t n = fread(buf, 1, sizeof buf - 1, f);
  fclose(f);
  buf[n] = 0;
  /* The name in parentheses may hold spaces: fields are counted after it. */
  const char* p = strrchr(buf, ')');
  if (p == NULL) return -1;
  unsigned long long utime = 0, stime = 0, minflt = 0;
  if (sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %llu %*u %*u %*u %llu %llu", &minflt, &utime, &stime) != 3)
    return -1;
  if (faults != NULL) *faults = (long)minflt;
  return (double)(utime + stime) * 1000.0 / (double)sysconf(_SC_CLK_TCK);
}

static double cpu_ms(int pid) { return cpu_ms_faults(pid, NULL); }

/* Resident memory of the process in KiB, -1 when unknown. */
static long rss_kib(int pid) {
  char path[64], line[256];
  long v = -1;
  snprintf(path, sizeof path, "/proc/%d/status", pid);
  FILE* f = fopen(path, "r");
  if (f == NULL) return -1;
  while (fgets(line, sizeof line, f) != NULL) {
    if (strncmp(line, "VmRSS:", 6) == 0) v = strtol(line + 6, NULL, 10);
  }
  fclose(f);
  return v;
}

static Atom atom_pid;

static long pid_of(Display* dpy, Window w) {
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = NULL;
  long pid = -1;
  if (XGetWindowProperty(dpy, w, atom_pid, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) ==
          Success &&
      data != NULL && count == 1 && format == 32)
    pid = (long)*(unsigned long*)data;
  if (data != NULL) XFree(data);
  return pid;
}

/* The largest viewable window of `pid` among the root's children (and theirs,
 * should a window manager have framed them). */
static Window find_window(Display* dpy, Window parent, long pid, long* area) {
  Window root_ret, parent_ret, *children = NULL, best = 0;
  unsigned int n = 0;
  if (!XQueryTree(dpy, parent, &root_ret, &parent_ret, &children, &n)) return 0;
  for (unsigned int i = 0; i < n; ++i) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(dpy, children[i], &a) || a.map_state != IsViewable) continue;
    if (pid_of(dpy, children[i]) == pid) {
      const long s = (long)a.width * a.height;
      if (s > *area) {
        *area = s;
        best = children[i];
      }
    } else if (parent == DefaultRootWindow(dpy)) {
      const Window w = find_window(dpy, children[i], pid, area);
      if (w != 0) best = w;
    }
  }
  if (children != NULL) XFree(children);
  return best;
}

struct watch {
  const unsigned char* fb;
  unsigned char* last;
  size_t size;
  int pid;
};

/* Watches until neither CPU nor screen changed for quiet_ms; returns the CPU
 * used since `cpu0`, and when CPU and screen last changed (ms since t0). */
static double until_quiet(const struct watch* w, double cpu0, double t0, double quiet_ms, double* t_cpu,
                          double* t_screen) {
  double cpu = cpu_ms(w->pid);
  double last_change = now_ms();
  *t_cpu = *t_screen = 0;
  for (;;) {
    pause_ms(5);
    const double t = now_ms();
    const double c = cpu_ms(w->pid);
    if (c < 0) break;
    if (c != cpu) {
      cpu = c;
      *t_cpu = t - t0;
      last_change = t;
    }
    if (memcmp(w->last, w->fb, w->size) != 0) {
      memcpy(w->last, w->fb, w->size);
      *t_screen = t - t0;
      last_change = t;
    }
    if (t - last_change >= quiet_ms || t - t0 > 60000) break;
  }
  return cpu - cpu0;
}

int main(int argc, char** argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: %s FRAMEBUFFER_FILE PID [STEPS] [PAUSE_MS] [QUIET_MS]\n", argv[0]);
    return 2;
  }
  const int pid = atoi(argv[2]);
  const int steps = argc > 3 ? atoi(argv[3]) : 50;
  const double pause = argc > 4 ? atof(argv[4]) : 50;
  const double quiet = argc > 5 ? atof(argv[5]) : 1500;

  Display* dpy = XOpenDisplay(NULL);
  if (dpy == NULL) {
    fprintf(stderr, "sonda_tempesta: cannot open the display\n");
    return 2;
  }
  atom_pid = XInternAtom(dpy, "_NET_WM_PID", False);
  long area = 0;
  const Window win = find_window(dpy, DefaultRootWindow(dpy), pid, &area);
  if (win == 0) {
    fprintf(stderr, "sonda_tempesta: no window of process %d\n", pid);
    return 2;
  }

  const int fd = open(argv[1], O_RDONLY);
  struct stat st;
  if (fd < 0 || fstat(fd, &st) != 0 || st.st_size <= 0) {
    fprintf(stderr, "sonda_tempesta: cannot read %s\n", argv[1]);
    return 2;
  }
  struct watch w = {NULL, NULL, (size_t)st.st_size, pid};
  w.fb = mmap(NULL, w.size, PROT_READ, MAP_SHARED, fd, 0);
  w.last = malloc(w.size);
  if (w.fb == MAP_FAILED || w.last == NULL) return 2;
  memcpy(w.last, w.fb, w.size);

  const int sw = DisplayWidth(dpy, DefaultScreen(dpy)), sh = DisplayHeight(dpy, DefaultScreen(dpy));
  double t_cpu, t_screen;
  XMoveResizeWindow(dpy, win, 0, 0, (unsigned)sw, (unsigned)sh);
  XSync(dpy, False);
  until_quiet(&w, 0, now_ms(), quiet, &t_cpu, &t_screen);

  const double idle0 = cpu_ms(pid);
  pause_ms(1000);
  const double idle = cpu_ms(pid) - idle0;
  const long rss0 = rss_kib(pid);

  /* The storm. */
  long faults0 = 0, faults1 = 0;
  const double cpu0 = cpu_ms_faults(pid, &faults0);
  for (int i = 1; i <= steps; ++i) {
    if (i > 1) pause_ms(pause);
    XResizeWindow(dpy, win, (unsigned)(sw - 8 * i), (unsigned)(sh - 6 * i));
    XSync(dpy, False);
  }
  const double storm = until_quiet(&w, cpu0, now_ms(), quiet, &t_cpu, &t_screen);
  const double settle = t_cpu > t_screen ? t_cpu : t_screen;
  const double screen = t_screen;
  cpu_ms_faults(pid, &faults1);
  const long rss1 = rss_kib(pid);

  /* One resize to a size never shown. */
  const double cpu1 = cpu_ms(pid);
  XResizeWindow(dpy, win, (unsigned)(sw - 4 * steps - 3), (unsigned)(sh - 3 * steps - 2));
  XSync(dpy, False);
  const double single = until_quiet(&w, cpu1, now_ms(), quiet, &t_cpu, &t_screen);
  const double single_settle = t_cpu > t_screen ? t_cpu : t_screen;
  const double single_screen = t_screen;

  XWindowAttributes a;
  XGetWindowAttributes(dpy, win, &a);
  printf("storm_cpu_ms=%.0f settle_ms=%.0f screen_ms=%.0f single_cpu_ms=%.0f single_settle_ms=%.0f idle_cpu_ms=%.0f "
         "storm_faults=%ld rss_before_kib=%ld rss_after_kib=%ld single_screen_ms=%.0f size=%dx%d\n",
         storm, settle, screen, single, single_settle, idle, faults1 - faults0, rss0, rss1, single_screen, a.width,
         a.height);
  XCloseDisplay(dpy);
  return 0;
}

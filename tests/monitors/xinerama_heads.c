/* The tests' own libXinerama.so.1: the four calls Wine makes, answering with the heads given
   in PICTOREL_HEADS ("WxH+X+Y WxH+X+Y ...", X pixels, the first head the primary), so that one
   Xvfb screen as large as the desktop's bounds shows as several monitors, at any places.
   No X headers: the records are written out as Xinerama declares them. */
#include <stdlib.h>

typedef struct {
  int screen_number;
  short x_org, y_org, width, height;
} XineramaScreenInfo;

/* Reads the heads into `out` (may be NULL to count); answers how many. */
static int read_heads(XineramaScreenInfo *out) {
  const char *text = getenv("PICTOREL_HEADS");
  int count = 0;
  while (text && *text) {
    char *end;
    long v[4];
    int i;
    while (*text == ' ' || *text == ',') ++text;
    if (!*text) break;
    for (i = 0; i < 4; ++i) {
      v[i] = strtol(text, &end, 10);
      if (end == text) return count; /* malformed: the heads read so far */
      text = end;
      if (i < 3) ++text; /* the 'x' or '+' between the numbers */
    }
    if (out) {
      out[count].screen_number = count;
      out[count].width = (short)v[0];
      out[count].height = (short)v[1];
      out[count].x_org = (short)v[2];
      out[count].y_org = (short)v[3];
    }
    ++count;
  }
  return count;
}

int XineramaQueryExtension(void *display, int *event_base, int *error_base) {
  (void)display;
  *event_base = 0;
  *error_base = 0;
  return read_heads(NULL) > 0;
}

int XineramaQueryVersion(void *display, int *major, int *minor) {
  (void)display;
  *major = 1;
  *minor = 1;
  return 1;
}

int XineramaIsActive(void *display) {
  (void)display;
  return read_heads(NULL) > 0;
}

/* Freed by the caller with XFree, which is free(). */
XineramaScreenInfo *XineramaQueryScreens(void *display, int *number) {
  int count = read_heads(NULL);
  XineramaScreenInfo *heads;
  (void)display;
  *number = 0;
  if (count == 0 || !(heads = malloc(sizeof *heads * (size_t)count))) return NULL;
  *number = read_heads(heads);
  return heads;
}

// bench_seat_time: the time a user waits for, taken on the X display itself.
// It sends one action as a user would (a key or a click, through XTest),
// then grabs the screen in a tight loop (shared memory, about a millisecond
// a grab while nothing changes) and keeps every frame that changed, in grey
// at half size (each pixel the mean of four). The last frame is the settled
// screen; every frame is compared with it afterwards.
//
//   bench_seat_time [--ms N] [--region x,y,w,h]... [--share F]
//                   [--reference FILE] [--frames DIR] ACTION
//
//   ACTION      key:<keys>  keys pressed together and let go in reverse
//                           order, by X key names joined with "+":
//                           key:Return, key:alt+Right, key:ctrl+o (alt, ctrl
//                           and shift name the left modifier keys)
//               click:X,Y   the left button at X,Y
//               none        nothing is sent; the screen is only watched
//               grab:FILE   nothing is sent: the screen within the regions
//                           is written to FILE for a later --reference
//   --ms        how long the screen is grabbed after the action (3000)
//   --region    an area of the screen that must show its settled picture
//               (repeatable; the whole screen by default)
//   --share     a region shows its settled picture when fewer than this
//               share of its pixels differ from it (0.03: data that streams
//               on keeps changing a little)
//   --reference the screen before the user began (grab:), for blank frames
//   --frames    write the frame before the action, the first frame shown,
//               the frame settled, each blank frame and the last frame
//               there, as PGM at half size
//
// Prints one line:
//   first change <a> ms, filled <f> ms, drawn <b> ms, shown <c> ms, settled
//   <d> ms, blank <t> ms (<n> of <m> cells) ... | blank none
// Times count from the moment the action was sent to the start of the grab
// that saw the frame. A frame looks like the settled picture when fewer
// than --share of each region's pixels differ from the last frame; it shows
// the settled picture when besides every cell (80 x 80 pixels) holds as
// much drawn detail as in the frames of the last 400 ms grabbed, within a
// margin: data that streams on may change, but a diagram without its traces
// or "---" where a value stands is not shown. filled: the first frame whose
// every cell holds that detail, whatever its colours (the results stand,
// also the last ones drawn as not yet renewed); drawn: the first frame that
// looks like the settled picture (the windows stand, their data aside);
// shown: the first frame that shows it; settled: the frame from which on
// every frame shows it. A blank frame comes before the
// settled one: in one of its regions at least a quarter of the cells that
// show something before the action, in the settled frame and in the
// reference are drawn in one flat colour, a window gone empty on the way
// (fewer is a diagram drawn before its data).
//
// SEAT_TIME_DEBUG=1 prints each frame's comparison on the error output and,
// with --frames, writes every frame.
//
// Exit status: 0 measured; 2 wrong use; 3 nothing changed on screen; 4 the
// screen had not settled a fifth of the time before the end (a longer --ms
// is needed); 1 any other failure.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <errno.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/stat.h>
#include <time.h>

enum
{
    MAX_REGIONS = 16,
    MAX_KEYS = 8,
    // Frames are kept in grey at half size: 0.4 MB of a full 1600 x 1000
    // screen. A few hundred change in a few seconds.
    MAX_FRAMES = 2000,
    CELL = 40,           // half-size pixels: 80 x 80 on screen
    DIFFERENT_GREY = 24, // a pixel differs from its settled value
    // A region is blank when at least a quarter of its cells that show
    // something before and after are flat: less is a diagram drawn before
    // its data, not a window gone.
    BLANK_SHARE_DIVISOR = 4,
    // The settled screen: what the frames of the last 400 ms grabbed show.
    TAIL_MS = 400,
    // A cell holds as much drawn detail as when settled within this many
    // pixels, or this many per cent of its settled detail.
    INK_MARGIN_PIXELS = 6,
    INK_MARGIN_PERCENT = 15,
};

static const double FLAT_SHARE = 0.97; // of a cell's pixels in one grey

typedef struct
{
    int x, y, w, h;
} SRect;

typedef struct
{
    double ms;
    unsigned char* grey;
} SFrame;

static void Fail(int status, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    fputs("bench_seat_time: ", stderr);
    vfprintf(stderr, format, args);
    fputc('\n', stderr);
    va_end(args);
    exit(status);
}

static double NowMs(void)
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

static void* Allocate(size_t size)
{
    void* block = malloc(size);
    if (!block)
        Fail(1, "out of memory");
    return block;
}

// The screen's picture within the grabbed box, at half size in grey: each
// pixel the mean of the four it stands for. A line one pixel thin (a
// statistics curve, a trace) is kept at half its contrast wherever it runs;
// one pixel of the four alone would lose it on every other row or column,
// and a curve that moves by a pixel from one result to the next would come
// and go.
static void ToGrey(const XImage* image, unsigned char* grey, int width, int height)
{
    for (int y = 0; y < height; ++y)
    {
        const unsigned char* row = (const unsigned char*)image->data + (size_t)(2 * y) * image->bytes_per_line;
        const unsigned char* below = row + image->bytes_per_line;
        for (int x = 0; x < width; ++x)
        {
            // 32 bits a pixel, blue first.
            const unsigned char* block[4] = {row + 8 * x, row + 8 * x + 4, below + 8 * x, below + 8 * x + 4};
            unsigned sum = 0;
            for (int i = 0; i < 4; ++i)
                sum += block[i][2] * 77u + block[i][1] * 150u + block[i][0] * 29u;
            grey[(size_t)y * width + x] = (unsigned char)(sum >> 10);
        }
    }
}

static void SendKeys(Display* display, const char* keys)
{
    char text[256];
    snprintf(text, sizeof text, "%s", keys);
    KeyCode codes[MAX_KEYS];
    int count = 0;
    for (char* name = strtok(text, "+"); name; name = strtok(NULL, "+"))
    {
        if (count == MAX_KEYS)
            Fail(2, "more than %d keys in %s", MAX_KEYS, keys);
        const char* keyName = name;
        if (!strcasecmp(name, "alt"))
            keyName = "Alt_L";
        else if (!strcasecmp(name, "ctrl"))
            keyName = "Control_L";
        else if (!strcasecmp(name, "shift"))
            keyName = "Shift_L";
        const KeySym symbol = XStringToKeysym(keyName);
        const KeyCode code = symbol == NoSymbol ? 0 : XKeysymToKeycode(display, symbol);
        if (code == 0)
            Fail(2, "no key %s on this display", keyName);
        codes[count++] = code;
    }
    for (int i = 0; i < count; ++i)
        XTestFakeKeyEvent(display, codes[i], True, CurrentTime);
    for (int i = count - 1; i >= 0; --i)
        XTestFakeKeyEvent(display, codes[i], False, CurrentTime);
}

static void SendAction(Display* display, const char* action)
{
    if (!strncmp(action, "key:", 4))
        SendKeys(display, action + 4);
    else if (!strncmp(action, "click:", 6))
    {
        int x, y;
        if (sscanf(action + 6, "%d,%d", &x, &y) != 2)
            Fail(2, "a click needs X,Y: %s", action);
        XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
    }
    else if (strcmp(action, "none") != 0)
        Fail(2, "unknown action %s", action);
    XFlush(display);
}

// Grabbed box and its frames at half size.
typedef struct
{
    int width, height; // half-size pixels
    SRect regions[MAX_REGIONS]; // half-size, within the box
    int regionCount;
} SPicture;

static double DifferingShare(const SPicture* picture, const unsigned char* frame, const unsigned char* settled,
                             const SRect* region)
{
    long differing = 0;
    for (int y = region->y; y < region->y + region->h; ++y)
    {
        const size_t row = (size_t)y * picture->width;
        for (int x = region->x; x < region->x + region->w; ++x)
        {
            const int difference = frame[row + x] - settled[row + x];
            if (difference > DIFFERENT_GREY || difference < -DIFFERENT_GREY)
                ++differing;
        }
    }
    return (double)differing / ((double)region->w * region->h);
}

// The cells of the regions: squares of CELL, the last of a row or column
// cut short (a sliver narrower than half a cell is left out).
typedef struct
{
    SRect* cells;
    int count;
} SCells;

static void AppendCellsOfRegion(const SRect* region, SCells* all, int* room)
{
    for (int y = region->y; y < region->y + region->h; y += CELL)
        for (int x = region->x; x < region->x + region->w; x += CELL)
        {
            SRect cell = {x, y, CELL, CELL};
            if (cell.x + cell.w > region->x + region->w)
                cell.w = region->x + region->w - cell.x;
            if (cell.y + cell.h > region->y + region->h)
                cell.h = region->y + region->h - cell.y;
            if (cell.w < CELL / 2 || cell.h < CELL / 2)
                continue;
            if (all->count == *room)
            {
                *room = *room ? 2 * *room : 256;
                all->cells = realloc(all->cells, sizeof(SRect) * *room);
                if (!all->cells)
                    Fail(1, "out of memory");
            }
            all->cells[all->count++] = cell;
        }
}

static SCells SplitIntoCells(const SPicture* picture)
{
    SCells all = {NULL, 0};
    int room = 0;
    for (int r = 0; r < picture->regionCount; ++r)
        AppendCellsOfRegion(&picture->regions[r], &all, &room);
    return all;
}

// The drawn detail of a cell: its pixels that differ from its most common
// grey (text, lines, traces on a background).
static int Ink(const SPicture* picture, const unsigned char* frame, const SRect* cell)
{
    int counts[256] = {0};
    int mode = 0;
    for (int y = cell->y; y < cell->y + cell->h; ++y)
        for (int x = cell->x; x < cell->x + cell->w; ++x)
        {
            const int grey = frame[(size_t)y * picture->width + x];
            if (++counts[grey] > counts[mode])
                mode = grey;
        }
    int ink = 0;
    for (int grey = 0; grey < 256; ++grey)
        if (grey < mode - DIFFERENT_GREY || grey > mode + DIFFERENT_GREY)
            ink += counts[grey];
    return ink;
}

// Each cell's least and most detail over the settled frames.
typedef struct
{
    int* least;
    int* most;
} SInkRange;

static SInkRange SettledInk(const SPicture* picture, const SCells* cells, const SFrame* frames, int first,
                            int frameCount)
{
    SInkRange range = {Allocate(sizeof(int) * cells->count), Allocate(sizeof(int) * cells->count)};
    for (int c = 0; c < cells->count; ++c)
    {
        range.least[c] = CELL * CELL;
        range.most[c] = 0;
        for (int f = first; f < frameCount; ++f)
        {
            const int ink = Ink(picture, frames[f].grey, &cells->cells[c]);
            range.least[c] = ink < range.least[c] ? ink : range.least[c];
            range.most[c] = ink > range.most[c] ? ink : range.most[c];
        }
    }
    return range;
}

// Cells whose detail lies outside what they show when settled: a diagram
// without its traces, "---" where a value stands, a window not drawn yet.
static int CellsUnlikeSettled(const SPicture* picture, const SCells* cells, const SInkRange* range,
                              const unsigned char* frame)
{
    int unlike = 0;
    for (int c = 0; c < cells->count; ++c)
    {
        const int ink = Ink(picture, frame, &cells->cells[c]);
        const int low = range->least[c] - range->least[c] * INK_MARGIN_PERCENT / 100 - INK_MARGIN_PIXELS;
        const int high = range->most[c] + range->most[c] * INK_MARGIN_PERCENT / 100 + INK_MARGIN_PIXELS;
        if (ink < low || ink > high)
            ++unlike;
    }
    return unlike;
}

// The frame looks like the settled picture: few of each region's pixels
// differ from the last frame.
static int LooksSettled(const SPicture* picture, const unsigned char* frame, const unsigned char* settled,
                        double share)
{
    for (int r = 0; r < picture->regionCount; ++r)
        if (DifferingShare(picture, frame, settled, &picture->regions[r]) >= share)
            return 0;
    return 1;
}

// The frame shows the settled picture: it looks like it, and every cell
// holds the detail it holds settled.
static int ShowsSettled(const SPicture* picture, const SCells* cells, const SInkRange* range,
                        const unsigned char* frame, const unsigned char* settled, double share)
{
    return LooksSettled(picture, frame, settled, share) && CellsUnlikeSettled(picture, cells, range, frame) == 0;
}

static int IsFlat(const SPicture* picture, const unsigned char* frame, const SRect* cell)
{
    long counts[256] = {0};
    long most = 0;
    for (int y = cell->y; y < cell->y + cell->h; ++y)
        for (int x = cell->x; x < cell->x + cell->w; ++x)
        {
            const long count = ++counts[frame[(size_t)y * picture->width + x]];
            if (count > most)
                most = count;
        }
    return most >= FLAT_SHARE * cell->w * cell->h;
}

// A region's cells gone flat in the frame while they show something before
// the action, in the reference (the screen before the user began, when
// given) and when settled; and how many cells show something in all three.
typedef struct
{
    int blank, counted;
} SBlankCells;

static SBlankCells BlankCells(const SPicture* picture, const SRect* region, const unsigned char* frame,
                              const unsigned char* before, const unsigned char* reference,
                              const unsigned char* settled)
{
    SBlankCells cells = {0, 0};
    SCells split = {NULL, 0};
    int room = 0;
    AppendCellsOfRegion(region, &split, &room);
    for (int c = 0; c < split.count; ++c)
    {
        const SRect* cell = &split.cells[c];
        if (IsFlat(picture, before, cell) || IsFlat(picture, settled, cell) ||
            (reference && IsFlat(picture, reference, cell)))
            continue;
        ++cells.counted;
        if (IsFlat(picture, frame, cell))
            ++cells.blank;
    }
    free(split.cells);
    return cells;
}

// Writes to the folder's file of that name, or to the path given as folder
// when the name is null.
static void WritePgm(const char* folder, const char* name, const SPicture* picture, const unsigned char* grey)
{
    char path[4096];
    if (name)
        snprintf(path, sizeof path, "%s/%s.pgm", folder, name);
    else
        snprintf(path, sizeof path, "%s", folder);
    FILE* file = fopen(path, "wb");
    if (!file)
        Fail(1, "cannot write %s: %s", path, strerror(errno));
    fprintf(file, "P5\n%d %d\n255\n", picture->width, picture->height);
    fwrite(grey, 1, (size_t)picture->width * picture->height, file);
    if (fclose(file) != 0)
        Fail(1, "cannot write %s: %s", path, strerror(errno));
}

static void WriteFrame(const char* folder, const char* what, const SPicture* picture, const SFrame* frame)
{
    char name[64];
    snprintf(name, sizeof name, "%s-%06.0fms", what, frame->ms);
    WritePgm(folder, name, picture, frame->grey);
}

// A picture written by WritePgm from a grab of the same box.
static unsigned char* ReadPgm(const char* path, const SPicture* picture)
{
    FILE* file = fopen(path, "rb");
    if (!file)
        Fail(1, "cannot read %s: %s", path, strerror(errno));
    int width = 0, height = 0, maximum = 0;
    if (fscanf(file, "P5 %d %d %d", &width, &height, &maximum) != 3 || fgetc(file) != '\n' || maximum != 255)
        Fail(1, "%s is no picture of this program", path);
    if (width != picture->width || height != picture->height)
        Fail(1, "%s is %dx%d, the regions make %dx%d", path, width, height, picture->width, picture->height);
    const size_t size = (size_t)width * height;
    unsigned char* grey = Allocate(size);
    if (fread(grey, 1, size, file) != size)
        Fail(1, "%s ends early", path);
    fclose(file);
    return grey;
}

static SRect ParseRect(const char* text)
{
    SRect rect;
    if (sscanf(text, "%d,%d,%d,%d", &rect.x, &rect.y, &rect.w, &rect.h) != 4 || rect.w <= 0 || rect.h <= 0)
        Fail(2, "a region is x,y,w,h: %s", text);
    return rect;
}

int main(int argc, char** argv)
{
    double duration = 3000.0;
    double share = 0.03;
    const char* frameFolder = NULL;
    const char* referencePath = NULL;
    const char* action = NULL;
    SRect screenRegions[MAX_REGIONS];
    int regionCount = 0;
    for (int i = 1; i < argc; ++i)
    {
        const int hasValue = i + 1 < argc;
        if (!strcmp(argv[i], "--ms") && hasValue)
            duration = atof(argv[++i]);
        else if (!strcmp(argv[i], "--share") && hasValue)
            share = atof(argv[++i]);
        else if (!strcmp(argv[i], "--frames") && hasValue)
            frameFolder = argv[++i];
        else if (!strcmp(argv[i], "--reference") && hasValue)
            referencePath = argv[++i];
        else if (!strcmp(argv[i], "--region") && hasValue)
        {
            if (regionCount == MAX_REGIONS)
                Fail(2, "at most %d regions", MAX_REGIONS);
            screenRegions[regionCount++] = ParseRect(argv[++i]);
        }
        else if (!action && argv[i][0] != '-')
            action = argv[i];
        else
            Fail(2, "usage: bench_seat_time [--ms N] [--region x,y,w,h]... [--share F] [--frames DIR] ACTION");
    }
    if (!action || duration <= 0 || share <= 0 || share >= 1)
        Fail(2, "usage: bench_seat_time [--ms N] [--region x,y,w,h]... [--share F] [--frames DIR] ACTION");
    if (frameFolder && mkdir(frameFolder, 0777) != 0 && errno != EEXIST)
        Fail(1, "cannot make %s: %s", frameFolder, strerror(errno));

    Display* display = XOpenDisplay(NULL);
    if (!display)
        Fail(1, "no display (DISPLAY=%s)", getenv("DISPLAY") ? getenv("DISPLAY") : "");
    int eventBase, errorBase, major, minor;
    if (!XShmQueryExtension(display) || !XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor))
        Fail(1, "the display lacks the shared-memory or the XTest extension");
    const Window root = DefaultRootWindow(display);
    XWindowAttributes rootAttributes;
    XGetWindowAttributes(display, root, &rootAttributes);
    if (regionCount == 0)
        screenRegions[regionCount++] = (SRect){0, 0, rootAttributes.width, rootAttributes.height};

    // The box around the regions, on even pixels so that the half-size
    // picture lines up with them.
    int left = rootAttributes.width, top = rootAttributes.height, right = 0, bottom = 0;
    for (int r = 0; r < regionCount; ++r)
    {
        SRect* region = &screenRegions[r];
        if (region->x < 0 || region->y < 0 || region->x + region->w > rootAttributes.width ||
            region->y + region->h > rootAttributes.height)
            Fail(2, "region %d,%d,%d,%d is not on the %dx%d screen", region->x, region->y, region->w, region->h,
                 rootAttributes.width, rootAttributes.height);
        left = region->x < left ? region->x : left;
        top = region->y < top ? region->y : top;
        right = region->x + region->w > right ? region->x + region->w : right;
        bottom = region->y + region->h > bottom ? region->y + region->h : bottom;
    }
    left &= ~1;
    top &= ~1;
    right = (right + 1) & ~1;
    bottom = (bottom + 1) & ~1;
    if (right > rootAttributes.width)
        right -= 2;
    if (bottom > rootAttributes.height)
        bottom -= 2;

    SPicture picture;
    picture.width = (right - left) / 2;
    picture.height = (bottom - top) / 2;
    picture.regionCount = regionCount;
    for (int r = 0; r < regionCount; ++r)
    {
        const SRect* region = &screenRegions[r];
        SRect half = {(region->x - left) / 2, (region->y - top) / 2, region->w / 2, region->h / 2};
        if (half.x + half.w > picture.width)
            half.w = picture.width - half.x;
        if (half.y + half.h > picture.height)
            half.h = picture.height - half.y;
        if (half.w <= 0 || half.h <= 0)
            Fail(2, "region %d,%d,%d,%d is too small", region->x, region->y, region->w, region->h);
        picture.regions[r] = half;
    }

    XShmSegmentInfo segment;
    XImage* image = XShmCreateImage(display, rootAttributes.visual, rootAttributes.depth, ZPixmap, NULL, &segment,
                                    right - left, bottom - top);
    if (!image || image->bits_per_pixel != 32)
        Fail(1, "the screen must have 32 bits a pixel (Xvfb -screen 0 WxHx24)");
    const size_t size = (size_t)image->bytes_per_line * image->height;
    segment.shmid = shmget(IPC_PRIVATE, size, IPC_CREAT | 0600);
    if (segment.shmid < 0)
        Fail(1, "no shared memory: %s", strerror(errno));
    segment.shmaddr = image->data = shmat(segment.shmid, NULL, 0);
    segment.readOnly = False;
    if (!XShmAttach(display, &segment))
        Fail(1, "the display did not take the shared memory");
    XSync(display, False);
    // Gone as soon as both sides let go of it, whatever ends this program.
    shmctl(segment.shmid, IPC_RMID, NULL);

    const size_t greySize = (size_t)picture.width * picture.height;
    unsigned char* previous = Allocate(size);
    unsigned char* before = Allocate(greySize);
    SFrame* frames = Allocate(sizeof(SFrame) * MAX_FRAMES);
    int frameCount = 0;

    if (!XShmGetImage(display, root, image, left, top, AllPlanes))
        Fail(1, "the screen could not be grabbed");
    memcpy(previous, image->data, size);
    ToGrey(image, before, picture.width, picture.height);
    if (!strncmp(action, "grab:", 5))
    {
        WritePgm(action + 5, NULL, &picture, before);
        return 0;
    }
    const unsigned char* reference = referencePath ? ReadPgm(referencePath, &picture) : NULL;

    const double start = NowMs();
    SendAction(display, action);
    for (;;)
    {
        const double ms = NowMs() - start;
        if (ms > duration)
            break;
        if (!XShmGetImage(display, root, image, left, top, AllPlanes))
            Fail(1, "the screen could not be grabbed");
        if (memcmp(previous, image->data, size) == 0)
            continue;
        if (frameCount == MAX_FRAMES)
            Fail(1, "more than %d frames changed: a shorter --ms or a smaller region", MAX_FRAMES);
        memcpy(previous, image->data, size);
        frames[frameCount].ms = ms;
        frames[frameCount].grey = Allocate(greySize);
        ToGrey(image, frames[frameCount].grey, picture.width, picture.height);
        ++frameCount;
    }
    XShmDetach(display, &segment);
    XCloseDisplay(display);
    shmdt(segment.shmaddr);

    if (frameCount == 0)
    {
        printf("nothing changed on screen\n");
        return 3;
    }
    const unsigned char* settled = frames[frameCount - 1].grey;
    // The settled frames: those on screen during the last TAIL_MS grabbed.
    int tail = frameCount - 1;
    while (tail > 0 && frames[tail].ms > duration - TAIL_MS)
        --tail;
    const SCells cells = SplitIntoCells(&picture);
    const SInkRange inkRange = SettledInk(&picture, &cells, frames, tail, frameCount);
    int filled = -1;
    for (int f = 0; f < frameCount && filled < 0; ++f)
        if (CellsUnlikeSettled(&picture, &cells, &inkRange, frames[f].grey) == 0)
            filled = f;
    int drawn = -1;
    for (int f = 0; f < frameCount && drawn < 0; ++f)
        if (LooksSettled(&picture, frames[f].grey, settled, share))
            drawn = f;
    int shown = -1;
    for (int f = 0; f < frameCount && shown < 0; ++f)
        if (ShowsSettled(&picture, &cells, &inkRange, frames[f].grey, settled, share))
            shown = f;
    int stays = frameCount - 1;
    while (stays > 0 && ShowsSettled(&picture, &cells, &inkRange, frames[stays - 1].grey, settled, share))
        --stays;

    printf("first change %.1f ms, filled %.1f ms, drawn %.1f ms, shown %.1f ms, settled %.1f ms,", frames[0].ms,
           frames[filled].ms, frames[drawn].ms, frames[shown].ms, frames[stays].ms);
    const int debug = getenv("SEAT_TIME_DEBUG") != NULL;
    if (debug)
        fprintf(stderr, "action sent at %.1f ms of the monotonic clock\n", start);
    int blanks = 0;
    for (int f = 0; f < frameCount; ++f)
    {
        // The region most gone to flat colour.
        SBlankCells worst = {0, 0};
        if (debug)
            fprintf(stderr, "%8.1f ms:", frames[f].ms);
        if (debug && frameFolder)
            WriteFrame(frameFolder, "frame", &picture, &frames[f]);
        for (int r = 0; r < picture.regionCount; ++r)
        {
            const SRect* region = &picture.regions[r];
            const SBlankCells flat = BlankCells(&picture, region, frames[f].grey, before, reference, settled);
            if ((long)flat.blank * worst.counted > (long)worst.blank * flat.counted || worst.counted == 0)
                worst = flat;
            if (debug)
                fprintf(stderr, "  r%d differs %.3f blank %d/%d", r,
                        DifferingShare(&picture, frames[f].grey, settled, region), flat.blank, flat.counted);
        }
        if (debug)
            fprintf(stderr, "  cells unlike settled %d of %d\n", CellsUnlikeSettled(&picture, &cells, &inkRange,
                                                                                  frames[f].grey), cells.count);
        if (f >= stays || worst.blank == 0 || worst.blank * BLANK_SHARE_DIVISOR < worst.counted)
            continue;
        printf(" blank %.1f ms (%d of %d cells)", frames[f].ms, worst.blank, worst.counted);
        ++blanks;
        if (frameFolder)
            WriteFrame(frameFolder, "blank", &picture, &frames[f]);
    }
    if (blanks == 0)
        printf(" blank none");
    printf("\n");
    if (frameFolder)
    {
        WritePgm(frameFolder, "before", &picture, before);
        WriteFrame(frameFolder, "shown", &picture, &frames[shown]);
        WriteFrame(frameFolder, "settled", &picture, &frames[stays]);
        WriteFrame(frameFolder, "last", &picture, &frames[frameCount - 1]);
    }
    if (frames[stays].ms > 0.8 * duration)
    {
        fprintf(stderr, "bench_seat_time: the screen had not settled at %.0f ms of %.0f: give a longer --ms\n",
                frames[stays].ms, duration);
        return 4;
    }
    return 0;
}

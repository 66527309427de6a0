// The graphics layer the program draws through: a 640x480 screen of 16
// palette indices, with the classic routine names the screens are written
// against. Drawing state (colour, fill, text style, position, palette) is
// global and persists from call to call.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
constexpr int kPaletteSize = 16;

// Driver, mode, fill, font, direction and put-operation numbers.
constexpr int DETECT = 0;
constexpr int VGA = 9;
constexpr int VGAHI = 2;
constexpr int SOLID_FILL = 1;
constexpr int DEFAULT_FONT = 0;
constexpr int SMALL_FONT = 2;
constexpr int HORIZ_DIR = 0;
constexpr int COPY_PUT = 0;

// Palette record as stored in picture files: a count, then 16 signed EGA
// colour codes (0..63, bits rgbRGB); a negative code leaves its entry alone.
struct palettetype {
    std::uint8_t size = kPaletteSize;
    std::array<std::int8_t, kPaletteSize> colors{};
};

using Framebuffer = std::array<std::uint8_t, kScreenWidth * kScreenHeight>;
using Palette = std::array<std::uint8_t, kPaletteSize>;  // EGA colour codes

// The palette the screen starts with, as EGA colour codes.
constexpr Palette kDefaultPalette = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};

// `pathtodriver`, when not empty, is the one directory the font file is
// looked for in; empty (as the program passes it), the data file places.
void initgraph(int* graphdriver, int* graphmode, const char* pathtodriver);
void closegraph();
void clearviewport();
void setcolor(int colour);
void moveto(int x, int y);
void lineto(int x, int y);
void line(int x1, int y1, int x2, int y2);
void rectangle(int left, int top, int right, int bottom);
void setfillstyle(int pattern, int colour);
void bar(int left, int top, int right, int bottom);
void floodfill(int x, int y, int border);
void settextstyle(int font, int direction, int charsize);
void outtextxy(int x, int y, std::string_view text);
int textheight(std::string_view text);
int textwidth(std::string_view text);
unsigned imagesize(int left, int top, int right, int bottom);
// The block is bounds-checked against its own span: a block whose leading
// words claim more pixels than it holds draws nothing.
void putimage(int x, int y, std::span<const std::uint8_t> block, int op);
void setallpalette(const palettetype& palette);

// --- Beyond the classic routines: what tools, tests and backends need. ---

// Read access to the screen for presenting and capturing frames.
const Framebuffer& screenPixels();
const Palette& currentPalette();
bool graphicsActive();  // true between a successful initgraph and closegraph
int getcolor();
int getFillColour();
int getCurrentX();
int getCurrentY();
int getTextFont();   // the font asked for (font 2 even when it fell back)
int getTextSize();

// Pixel access for tests and tools (clipped; reads outside give 0).
int getpixel(int x, int y);
void putpixel(int x, int y, int colour);

// Builds a stored-image block of imagesize(0,0,width-1,height-1) bytes from
// row-major palette indices (width*height of them).
std::vector<std::uint8_t> encodeStoredImage(int width, int height,
                                            std::span<const std::uint8_t> pixels);

// Watches one text drawn outside outtextxy (the text console's cells) for
// a display backend that observes text (see DisplayBackend::textDrawn):
// made before the text is drawn, with the box it will be drawn in;
// report() after it, which tells the backend the pixels of the box that
// the text changed to its colour. outtextxy reports its own texts. Costs
// nothing when the backend does not observe text.
class TextDrawWatch {
public:
    TextDrawWatch(int left, int top, int right, int bottom, std::string_view text, int colour,
                  bool consoleCell);
    void report();

private:
    bool watching_ = false;
    int left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
    std::string_view text_;
    int colour_ = 0;
    bool consoleCell_ = false;
};

// Maps an EGA colour code (bits rgbRGB) to 0xRRGGBB.
std::uint32_t egaColourToRgb(std::uint8_t code);
// The 16 palette entries as opaque 0xAARRGGBB pixels.
using ArgbLookup = std::array<std::uint32_t, kPaletteSize>;
ArgbLookup argbLookupOf(const Palette& palette);
// Converts palette indices (their low four bits) into pixels through `lookup`;
// `out` holds at least as many.
void convertIndicesToArgb(std::span<const std::uint8_t> indices, const ArgbLookup& lookup, std::uint32_t* out);
// Converts the screen through a palette into 0xAARRGGBB pixels (opaque).
void convertFrameToArgb(const Framebuffer& frame, const Palette& palette,
                        std::span<std::uint32_t> out);

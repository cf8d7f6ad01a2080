// End-to-end runs of the automatic output depth: a picture that a step made deeper and that holds
// colour is written in colour, a grey one stays grey, and a depth the user set is kept. The JPEG
// the real program writes is decoded and sampled; "%bpp%" in the mask names the depth written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/support.h"

using namespace testing_support;

namespace {

constexpr int kWidth = 80, kHeight = 60;

// The four quarters of every fixture, top left, top right, bottom left, bottom right.
const Pixel kQuarterColours[4] = {{200, 40, 40}, {40, 170, 60}, {50, 70, 210}, {230, 210, 50}};
const Pixel kQuarterGreys[4] = {{40, 40, 40}, {110, 110, 110}, {170, 170, 170}, {230, 230, 230}};
const Pixel kBlack{0, 0, 0}, kWhite{255, 255, 255}, kRed{255, 0, 0}, kGreen{0, 255, 0};

int Quarter(int x, int y) { return (x < kWidth / 2 ? 0 : 1) + (y < kHeight / 2 ? 0 : 2); }

std::vector<std::uint8_t> QuarterIndices() {
    std::vector<std::uint8_t> indices;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) indices.push_back(static_cast<std::uint8_t>(Quarter(x, y)));
    return indices;
}

std::vector<std::uint8_t> PaletteOf(const Pixel (&colours)[4]) {
    std::vector<std::uint8_t> palette;
    for (const Pixel& c : colours) palette.insert(palette.end(), {std::uint8_t(c.r), std::uint8_t(c.g), std::uint8_t(c.b)});
    return palette;
}

enum class Fixture { Colour8, Grey8, Colour4, Mono };

PcxPicture MakeFixture(Fixture fixture) {
    switch (fixture) {
        case Fixture::Colour8: return MakeIndexed8Pcx(kWidth, kHeight, QuarterIndices(), PaletteOf(kQuarterColours));
        case Fixture::Grey8: return MakeIndexed8Pcx(kWidth, kHeight, QuarterIndices(), PaletteOf(kQuarterGreys));
        case Fixture::Colour4: return MakePlanar4Pcx(kWidth, kHeight, QuarterIndices(), PaletteOf(kQuarterColours));
        case Fixture::Mono: {
            // white top left and bottom right, black elsewhere
            std::vector<std::uint8_t> bits = QuarterIndices();
            for (std::uint8_t& b : bits) b = (b == 0 || b == 3) ? 1 : 0;
            return MakeMonoPcx(kWidth, kHeight, bits);
        }
    }
    return {};
}

// A point of the output, as a fraction of its width and height, and the colour expected there.
struct Sample {
    double fx, fy;
    Pixel colour;
};

// The quarters' centres as they are in the output when the picture keeps its orientation.
std::vector<Sample> Quarters(const Pixel (&colours)[4]) {
    return {{0.25, 0.25, colours[0]}, {0.75, 0.25, colours[1]}, {0.25, 0.75, colours[2]}, {0.75, 0.75, colours[3]}};
}

std::vector<Sample> operator+(std::vector<Sample> a, const std::vector<Sample>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Pixel Inverted(const Pixel& p) { return {255 - p.r, 255 - p.g, 255 - p.b}; }

// The grey the program makes of a colour (Rec. 709 weights).
int GreyOf(const Pixel& p) { return static_cast<int>(0.2126 * p.r + 0.7152 * p.g + 0.0722 * p.b + 0.5); }

std::vector<std::string> RedFrame(int width) {
    const std::string w = std::to_string(width);
    return {"--FR-SOLID-LEFT=" + w, "--FR-SOLID-RIGHT=" + w, "--FR-SOLID-TOP=" + w, "--FR-SOLID-BOTTOM=" + w,
            "--FR-SOLID-LEFT-COLOR=FF0000", "--FR-SOLID-RIGHT-COLOR=FF0000", "--FR-SOLID-TOP-COLOR=FF0000",
            "--FR-SOLID-BOTTOM-COLOR=FF0000"};
}

struct DepthCase {
    const char* name;
    Fixture fixture;
    std::vector<std::string> options;  // "{mark}" stands for the path of a green PNG stamp
    std::vector<Sample> samples;
    int automaticBpp;      // what %bpp% names with the automatic depth
    bool automaticColour;  // the automatic depth writes a 3-component JPEG
    bool palette = false;  // reaches the output as a colour palette picture, which the encoder
                           // writes in colour at a set depth of 8 bits too
};

std::vector<DepthCase> Cases() {
    const Pixel* c = kQuarterColours;
    // FreeImage turns a picture counter-clockwise: the top right quarter comes to the top left.
    const std::vector<Sample> turned = {{0.25, 0.25, c[1]}, {0.75, 0.25, c[3]}, {0.25, 0.75, c[0]}, {0.75, 0.75, c[2]}};
    const std::vector<std::string> resize = {"--WIDTH=40", "--HEIGHT=30"};
    const Pixel inverted[4] = {Inverted(c[0]), Inverted(c[1]), Inverted(c[2]), Inverted(c[3])};
    const Pixel mono[4] = {kWhite, kBlack, kBlack, kWhite};
    // The stamp, 8 x 6 pixels, sits 10 pixels from the top left corner, clear of the centres.
    const Sample stamp{13.0 / kWidth, 12.0 / kHeight, kGreen};
    const Sample frame{2.0 / kWidth, 0.5, kRed};
    return {
        {"8-bit turned by 90", Fixture::Colour8, {"--ROTATION=90"}, turned, 24, true},
        {"8-bit resized", Fixture::Colour8, resize, Quarters(kQuarterColours), 24, true},
        {"8-bit framed", Fixture::Colour8, RedFrame(6), Quarters(kQuarterColours) + std::vector{frame}, 24, true},
        {"8-bit with a frame of width 0", Fixture::Colour8, RedFrame(0), Quarters(kQuarterColours), 24, true},
        {"8-bit stamped", Fixture::Colour8, {"--WM-IMAGE={mark}", "--WM-IMAGE-POSITION=TOPLEFT"},
         Quarters(kQuarterColours) + std::vector{stamp}, 24, true},
        // colour correction keeps a palette picture at 8 bits, written in colour by the encoder
        {"8-bit colour-corrected", Fixture::Colour8, {"--INVERT"}, Quarters(inverted), 8, true, true},
        {"4-bit resized", Fixture::Colour4, resize, Quarters(kQuarterColours), 24, true},
        {"1-bit with a red frame", Fixture::Mono, RedFrame(6), Quarters(mono) + std::vector{frame}, 24, true},
        {"grey 8-bit turned by 90 stays grey", Fixture::Grey8, {"--ROTATION=90"},
         {{0.25, 0.25, kQuarterGreys[1]}, {0.25, 0.75, kQuarterGreys[0]}}, 8, false},
    };
}

void WriteGreenPng(const std::string& path) {
    Bitmap picture(FreeImage_Allocate(8, 6, 32));
    RGBQUAD green{0, 255, 0, 255};
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) FreeImage_SetPixelColor(picture.get(), x, y, &green);
    ASSERT_TRUE(FreeImage_Save(FIF_PNG, picture.get(), path.c_str(), 0));
}

struct Mode {
    const char* name;
    std::vector<std::string> options;
    bool automatic, setDepth;
};

// Beside the automatic depth, every output is grey and named 8, but for a colour palette picture
// at a set depth of 8.
const Mode kModes[] = {
    {"automatic depth", {}, true, false},
    {"greyscale step", {"--GREYSCALE"}, false, false},
    {"depth set to 8", {"--JPG-BPP=8"}, false, true},
};

void ConvertAndCheck(const DepthCase& c, const Mode& mode) {
    TempDir dir;
    WriteFile(dir / "p.pcx", EncodePcx(MakeFixture(c.fixture)));
    WriteGreenPng(dir / "mark.png");
    std::vector<std::string> args = {"-q", "-i", dir / "p.pcx", "-o", dir.path(), "--JPG-QUALITY=100",
                                     "--FILENAME-MASK=%filename%-%bpp%.%ext%"};
    for (std::string option : c.options) {
        if (const auto at = option.find("{mark}"); at != std::string::npos) option.replace(at, 6, dir / "mark.png");
        args.push_back(option);
    }
    args.insert(args.end(), mode.options.begin(), mode.options.end());
    const RunResult run = RunLumadex(args);
    EXPECT_EQ(run.out, "");

    const bool colour = mode.automatic ? c.automaticColour : mode.setDepth && c.palette;
    const int bpp = mode.automatic ? c.automaticBpp : 8;
    const std::string output = dir / ("p-" + std::to_string(bpp) + ".jpg");
    ASSERT_TRUE(FileExists(output)) << "no " << output;
    const Bitmap written = LoadPicture(output);
    ASSERT_TRUE(written);
    ASSERT_EQ(FreeImage_GetBPP(written.get()), colour ? 24u : 8u);
    if (!colour) {
        EXPECT_EQ(FreeImage_GetColorType(written.get()), FIC_MINISBLACK);
    }

    const int width = static_cast<int>(BitmapWidth(written));
    const int height = static_cast<int>(BitmapHeight(written));
    for (const Sample& s : c.samples) {
        const int x = static_cast<int>(s.fx * width), y = static_cast<int>(s.fy * height);
        const Pixel got = PixelAt(written.get(), x, y);
        const int grey = GreyOf(s.colour);
        const Pixel want = colour ? s.colour : Pixel{grey, grey, grey};
        EXPECT_NEAR(got.r, want.r, 12) << "at " << x << "," << y;
        EXPECT_NEAR(got.g, want.g, 12) << "at " << x << "," << y;
        EXPECT_NEAR(got.b, want.b, 12) << "at " << x << "," << y;
    }
}

TEST(OutputDepthRun, ColourStaysColourAndGreyStaysGrey) {
    for (const DepthCase& c : Cases()) {
        for (const Mode& mode : kModes) {
            SCOPED_TRACE(testing::Message() << c.name << ", " << mode.name);
            ConvertAndCheck(c, mode);
        }
    }
}

}  // namespace

// Helpers for the test programs.
#include "support/support.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <thread>
#include <stdexcept>

// The current process environment, which RunLumadex copies as the starting point for the child's
// environment.
extern char** environ;

namespace testing_support {

// mkdtemp replaces the Xs with a unique suffix and creates the directory with owner-only access.
// path_ keeps a trailing slash so callers can append file names directly. Throws if the directory
// cannot be created.
TempDir::TempDir() {
    char pattern[] = "/tmp/lumadex-test-XXXXXX";
    const char* made = mkdtemp(pattern);
    if (!made) throw std::runtime_error("mkdtemp failed");
    path_ = std::string(made) + "/";
}

// The error_code overload of remove_all is used so that failures are swallowed and the destructor
// never throws.
TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

// Runs the program as a child process and reads its standard output and error until both pipes
// close or the timeout passes. Returns the exit code, elapsed seconds and peak memory. The scratch
// directory lives until this function returns, so the child's config, runtime and cache folders
// are removed afterwards.
RunResult RunLumadex(const std::vector<std::string>& args, const RunOptions& options) {
    TempDir scratch;
    const std::string workdir = options.workingDirectory.empty() ? scratch.path() : options.workingDirectory;
    std::map<std::string, std::string> env;
    // Entries are split at the first '=' so that values containing '=' survive intact; entries
    // with no '=' are dropped.
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const auto eq = entry.find('=');
        if (eq != std::string::npos) env[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    // The config, runtime and cache variables point into scratch, so the child never touches the
    // user's own settings. The runtime folder gets owner-only permissions, as the XDG runtime
    // directory requires. The cache folder is left for the child to create.
    std::filesystem::create_directories(scratch.path() + "config");
    std::filesystem::create_directories(scratch.path() + "runtime");
    std::filesystem::permissions(scratch.path() + "runtime", std::filesystem::perms::owner_all);
    env["XDG_CONFIG_HOME"] = scratch.path() + "config";
    env["XDG_RUNTIME_DIR"] = scratch.path() + "runtime";
    env["XDG_CACHE_HOME"] = scratch.path() + "cache";
    // Without these variables the child cannot reach a graphical session.
    env.erase("DISPLAY");
    env.erase("WAYLAND_DISPLAY");
    // Caller entries are applied last, so they override both inherited values and the scratch
    // values above.
    for (const auto& [key, value] : options.env) env[key] = value;

    // execve needs NUL-terminated "KEY=value" pointers followed by a null terminator; envStrings
    // owns that storage and lives in this frame while the child calls exec.
    std::vector<std::string> envStrings;
    for (const auto& [key, value] : env) envStrings.push_back(key + "=" + value);
    std::vector<char*> envp;
    for (auto& s : envStrings) envp.push_back(s.data());
    envp.push_back(nullptr);

    // The executable path becomes argv[0], followed by the caller's arguments.
    const std::string exe = options.executable.empty() ? LUMADEX_EXE : options.executable;
    std::vector<std::string> argStrings{exe};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& s : argStrings) argv.push_back(s.data());
    argv.push_back(nullptr);

    int outPipe[2], errPipe[2];
    if (pipe(outPipe) != 0 || pipe(errPipe) != 0) throw std::runtime_error("pipe failed");
    // Standard input comes from a file holding the given text, removed at once (the open
    // descriptor keeps it readable).
    int input = -1;
    if (!options.standardInput.empty()) {
        char name[] = "/tmp/lumadex-input-XXXXXX";
        input = mkstemp(name);
        if (input < 0) throw std::runtime_error("mkstemp failed");
        // Unlinking right away means no file is left behind, even if the test aborts.
        unlink(name);
        // The whole text must go out in one write, and the offset must be rewound to 0, because
        // the child inherits this descriptor's file position.
        if (write(input, options.standardInput.data(), options.standardInput.size()) !=
                static_cast<ssize_t>(options.standardInput.size()) || lseek(input, 0, SEEK_SET) != 0)
            throw std::runtime_error("cannot write the standard input");
    }
    // The clock starts before fork, so both the timeout and the reported seconds include process
    // start-up.
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    // In the child, standard input comes from the input file or /dev/null, and output and error go
    // to the pipes' write ends. Exit code 126 means the directory change failed and 127 means exec
    // failed, so tests can tell these from the program's own codes.
    if (pid == 0) {
        const int devnull = input >= 0 ? input : open("/dev/null", O_RDONLY);
        dup2(devnull, 0);
        dup2(outPipe[1], 1);
        dup2(errPipe[1], 2);
        close(outPipe[0]);
        close(errPipe[0]);
        if (chdir(workdir.c_str()) != 0) _exit(126);
        execve(exe.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    // The parent must close its copies of the write ends. Otherwise the pipes would never report
    // end of file and the loop would wait for the timeout.
    close(outPipe[1]);
    close(errPipe[1]);
    if (input >= 0) close(input);
    RunResult result;
    // When no interrupt file is set, the flag starts true, so the file check is skipped and poll
    // waits the full remaining time.
    bool interrupted = options.interruptOnceExists.empty();
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    // Counts the pipes that have not reached end of file yet; the loop ends when both are closed.
    int open = 2;
    char buffer[65536];
    while (open > 0) {
        const double elapsed =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Remaining time in whole milliseconds, truncated: with a 10 s timeout, 9.9996 s elapsed
        // gives 0, which counts as timed out.
        const int remaining = static_cast<int>((options.timeoutSeconds - elapsed) * 1000);
        // The child is killed and the loop left, and wait4 below still reaps it.
        if (remaining <= 0) {
            result.timedOut = true;
            kill(pid, SIGKILL);
            break;
        }
        // Sends SIGINT exactly once, as soon as the named file appears; the flag prevents a second
        // signal.
        if (!interrupted && access(options.interruptOnceExists.c_str(), F_OK) == 0) {
            kill(pid, SIGINT);
            interrupted = true;
        }
        // While waiting for the interrupt file, poll wakes at least every 5 ms to check for it. A
        // timeout or failed poll simply loops back to the time check.
        if (poll(fds, 2, interrupted ? remaining : std::min(remaining, 5)) <= 0) continue;
        for (auto& fd : fds) {
            // Closed entries are skipped, and poll ignores negative descriptors. A hang-up with no
            // data left makes read return 0, which closes that pipe.
            if (fd.fd < 0 || !(fd.revents & (POLLIN | POLLHUP | POLLERR))) continue;
            // Data goes to out or err depending on which entry it came from.
            const ssize_t got = read(fd.fd, buffer, sizeof buffer);
            if (got <= 0) {
                close(fd.fd);
                fd.fd = -1;
                --open;
            } else {
                (&fd == &fds[0] ? result.out : result.err).append(buffer, static_cast<std::size_t>(got));
            }
        }
    }
    // After a timeout, either pipe may still be open.
    for (auto& fd : fds)
        if (fd.fd >= 0) close(fd.fd);
    int status = 0;
    struct rusage usage {};
    // Blocks until the child has ended and fills in its resource usage; on Linux, ru_maxrss is the
    // peak resident size in kilobytes.
    wait4(pid, &status, 0, &usage);
    result.peakKilobytes = usage.ru_maxrss;
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // A killed child reports 128 plus the signal number, so a timeout's SIGKILL shows as 137.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

// Reads the whole file as bytes; a file that cannot be opened yields an empty string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Binary mode prevents newline translation; an existing file is truncated.
void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// Checks without blocking every 10 ms, so the wait is rounded up to steps of 10: 25 ms gives
// checks at 0, 10 and 20 ms. On true, status holds the waitpid status.
bool ExitsWithin(int pid, int milliseconds, int& status) {
    for (int waited = 0; waited < milliseconds; waited += 10) {
        if (waitpid(pid, &status, WNOHANG) == pid) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// True for any path stat can reach, directories included.
bool FileExists(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

// An explicit bytesPerLine wins. Otherwise the line's bits are rounded up to bytes and then to an
// even count: width 3 at 8 bits gives 3 bytes, padded to 4.
int PcxBytesPerLine(const PcxPicture& p) {
    if (p.bytesPerLine > 0) return p.bytesPerLine;
    const int bytes = (p.width * p.bitsPerPixel + 7) / 8;
    return bytes + (bytes & 1);
}

// Stores a 16-bit value low byte first at a byte offset; the vector must already be long enough.
static void Put16(std::vector<std::uint8_t>& out, std::size_t at, int value) {
    out[at] = static_cast<std::uint8_t>(value & 0xFF);
    out[at + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

// Produces a 128-byte header, then each scan line with its planes one after another, raw or
// run-length coded, then an optional 256-colour palette after a 0x0C byte. Pixels are read as
// height rows of planes×bpl bytes, and bytes past the end of the vector count as 0.
std::vector<std::uint8_t> EncodePcx(const PcxPicture& p) {
    std::vector<std::uint8_t> out(128, 0);
    const int bpl = PcxBytesPerLine(p);
    out[0] = 10;
    out[1] = p.version;
    out[2] = p.encoding;
    out[3] = p.bitsPerPixel;
    Put16(out, 4, p.xMin);
    Put16(out, 6, p.yMin);
    // The stored end coordinates are inclusive, so xMin 0 with width 640 stores 639.
    Put16(out, 8, p.xMin + p.width - 1);
    Put16(out, 10, p.yMin + p.height - 1);
    Put16(out, 12, 72);
    Put16(out, 14, 72);
    // Copies up to 16 RGB triples into the header palette; a shorter vector leaves zeros.
    for (std::size_t i = 0; i < 48 && i < p.palette16.size(); ++i) out[16 + i] = p.palette16[i];
    out[65] = p.planes;
    Put16(out, 66, bpl);
    Put16(out, 68, 1);
    const std::size_t lineBytes = static_cast<std::size_t>(bpl) * p.planes;
    for (int y = 0; y < p.height; ++y) {
        const std::size_t start = static_cast<std::size_t>(y) * lineBytes;
        if (p.encoding == 0) {
            for (std::size_t i = 0; i < lineBytes; ++i)
                out.push_back(start + i < p.pixels.size() ? p.pixels[start + i] : 0);
            continue;
        }
        // Runs never cross a plane's line, as the format's writers do.
        for (int plane = 0; plane < p.planes; ++plane) {
            std::size_t i = 0;
            auto at = [&](std::size_t k) {
                const std::size_t index = start + static_cast<std::size_t>(plane) * bpl + k;
                return index < p.pixels.size() ? p.pixels[index] : std::uint8_t{0};
            };
            while (i < static_cast<std::size_t>(bpl)) {
                const std::uint8_t value = at(i);
                std::size_t run = 1;
                while (i + run < static_cast<std::size_t>(bpl) && run < 63 && at(i + run) == value) ++run;
                // A single byte is written bare unless its two top bits are set, since it would
                // then read as a count. So a lone 0xC5 becomes 0xC1 0xC5, and four 0x20 bytes
                // become 0xC4 0x20.
                if (run > 1 || (value & 0xC0) == 0xC0) out.push_back(static_cast<std::uint8_t>(0xC0 | run));
                out.push_back(value);
                i += run;
            }
        }
    }
    if (!p.palette256.empty()) {
        out.push_back(0x0C);
        out.insert(out.end(), p.palette256.begin(), p.palette256.end());
    }
    return out;
}

// rgb holds width×height triples row by row. Each output row is stored as red, green and blue
// planes, each padded to bpl with zeros.
PcxPicture MakeRgbPcx(int width, int height, const std::vector<std::uint8_t>& rgb) {
    PcxPicture p;
    p.bitsPerPixel = 8;
    p.planes = 3;
    p.width = width;
    p.height = height;
    const int bpl = PcxBytesPerLine(p);
    p.pixels.assign(static_cast<std::size_t>(bpl) * 3 * height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c)
                p.pixels[(static_cast<std::size_t>(y) * 3 + c) * bpl + x] =
                    rgb[(static_cast<std::size_t>(y) * width + x) * 3 + c];
    return p;
}

// indices holds one byte per pixel. resize pads or cuts the palette to exactly 768 bytes.
PcxPicture MakeIndexed8Pcx(int width, int height, const std::vector<std::uint8_t>& indices,
                           const std::vector<std::uint8_t>& palette) {
    PcxPicture p;
    p.bitsPerPixel = 8;
    p.planes = 1;
    p.width = width;
    p.height = height;
    const int bpl = PcxBytesPerLine(p);
    p.pixels.assign(static_cast<std::size_t>(bpl) * height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            p.pixels[static_cast<std::size_t>(y) * bpl + x] = indices[static_cast<std::size_t>(y) * width + x];
    p.palette256 = palette;
    p.palette256.resize(768, 0);
    return p;
}

// A nonzero entry in bits sets that pixel, with the leftmost pixel in the highest bit of each
// byte. Header palette entry 0 stays black and entry 1 becomes white.
PcxPicture MakeMonoPcx(int width, int height, const std::vector<std::uint8_t>& bits) {
    PcxPicture p;
    p.bitsPerPixel = 1;
    p.planes = 1;
    p.width = width;
    p.height = height;
    const int bpl = PcxBytesPerLine(p);
    p.pixels.assign(static_cast<std::size_t>(bpl) * height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (bits[static_cast<std::size_t>(y) * width + x])
                p.pixels[static_cast<std::size_t>(y) * bpl + x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
    p.palette16 = std::vector<std::uint8_t>(48, 0);
    for (int i = 3; i < 6; ++i) p.palette16[i] = 255;
    return p;
}

// Each 4-bit index is split across four one-bit planes with bit 0 in plane 0; index 5 sets the
// pixel's bit in planes 0 and 2.
PcxPicture MakePlanar4Pcx(int width, int height, const std::vector<std::uint8_t>& indices,
                          const std::vector<std::uint8_t>& palette16) {
    PcxPicture p;
    p.bitsPerPixel = 1;
    p.planes = 4;
    p.width = width;
    p.height = height;
    p.palette16 = palette16;
    p.palette16.resize(48, 0);
    const int bpl = PcxBytesPerLine(p);
    p.pixels.assign(static_cast<std::size_t>(bpl) * 4 * height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int plane = 0; plane < 4; ++plane)
                if (indices[static_cast<std::size_t>(y) * width + x] & (1 << plane))
                    p.pixels[(static_cast<std::size_t>(y) * 4 + plane) * bpl + x / 8] |=
                        static_cast<std::uint8_t>(0x80 >> (x % 8));
    return p;
}

// The top two thirds hold eight vertical bars in table order, bar x*8/width: at width 16, columns
// 0 and 1 use bar 0. The bottom third is a grey ramp from 0 at the left to 255 at the right.
// std::max keeps the divisions defined for widths 0 and 1.
PcxPicture MakeTestCard(int width, int height) {
    static const std::uint8_t bars[8][3] = {{255, 255, 255}, {255, 255, 0}, {0, 255, 255}, {0, 255, 0},
                                            {255, 0, 255},   {255, 0, 0},   {0, 0, 255},   {0, 0, 0}};
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* px = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
            if (y < height * 2 / 3) {
                const std::uint8_t* bar = bars[std::min(7, x * 8 / std::max(1, width))];
                px[0] = bar[0], px[1] = bar[1], px[2] = bar[2];
            } else {
                const auto level = static_cast<std::uint8_t>(x * 255 / std::max(1, width - 1));
                px[0] = px[1] = px[2] = level;
            }
        }
    return MakeRgbPcx(width, height, rgb);
}

// The format is taken from the file's contents; an unknown format gives an empty Bitmap.
Bitmap LoadPicture(const std::string& path) {
    const FREE_IMAGE_FORMAT fif = FreeImage_GetFileType(path.c_str(), 0);
    if (fif == FIF_UNKNOWN) return nullptr;
    // JPEG pictures are decoded with the accurate inverse transform: the fast default alone costs
    // up to 20 dB on sharp edges, which would hide what the tests compare.
    return Bitmap(FreeImage_Load(fif, path.c_str(), fif == FIF_JPEG ? JPEG_ACCURATE : 0));
}

// y counts from the top, while FreeImage stores rows bottom-up, hence the flip. Pictures of 8 bits
// or fewer without a palette return their index as a grey level.
Pixel PixelAt(FIBITMAP* bitmap, int x, int y) {
    const int height = static_cast<int>(FreeImage_GetHeight(bitmap));
    RGBQUAD colour{};
    const unsigned fy = static_cast<unsigned>(height - 1 - y);
    if (FreeImage_GetBPP(bitmap) <= 8) {
        BYTE index = 0;
        FreeImage_GetPixelIndex(bitmap, static_cast<unsigned>(x), fy, &index);
        const RGBQUAD* palette = FreeImage_GetPalette(bitmap);
        if (palette) colour = palette[index];
        else colour.rgbRed = colour.rgbGreen = colour.rgbBlue = index;
    } else {
        FreeImage_GetPixelColor(bitmap, static_cast<unsigned>(x), fy, &colour);
    }
    return {colour.rgbRed, colour.rgbGreen, colour.rgbBlue};
}

// Compares RGB after conversion to 24 bits. Returns 0 for a missing picture or a size mismatch,
// and infinity for identical pixels. If every channel is off by 1, MSE is 1 and the result is
// about 48.13 dB.
double Psnr(FIBITMAP* a, FIBITMAP* b) {
    if (!a || !b) return 0;
    const int w = static_cast<int>(FreeImage_GetWidth(a)), h = static_cast<int>(FreeImage_GetHeight(a));
    if (w != static_cast<int>(FreeImage_GetWidth(b)) || h != static_cast<int>(FreeImage_GetHeight(b))) return 0;
    Bitmap ca(FreeImage_ConvertTo24Bits(a)), cb(FreeImage_ConvertTo24Bits(b));
    double sum = 0;
    for (int y = 0; y < h; ++y) {
        const BYTE* la = FreeImage_GetScanLine(ca.get(), y);
        const BYTE* lb = FreeImage_GetScanLine(cb.get(), y);
        // Only w×3 bytes are read per line, so FreeImage's row padding is left out.
        for (int i = 0; i < w * 3; ++i) {
            const double d = static_cast<double>(la[i]) - lb[i];
            sum += d * d;
        }
    }
    if (sum == 0) return std::numeric_limits<double>::infinity();
    const double mse = sum / (static_cast<double>(w) * h * 3);
    return 10 * std::log10(255.0 * 255.0 / mse);
}

// Reduces by area averaging so the longer side becomes size while the aspect ratio is kept; 32-bit
// pictures keep alpha. A picture that already fits comes back converted but not scaled.
Bitmap BoxReducedToFit(FIBITMAP* picture, unsigned size) {
    if (!picture) return nullptr;
    const bool alpha = FreeImage_GetBPP(picture) == 32;
    const int channels = alpha ? 4 : 3;
    Bitmap full(alpha ? FreeImage_ConvertTo32Bits(picture) : FreeImage_ConvertTo24Bits(picture));
    const int width = static_cast<int>(FreeImage_GetWidth(picture)), height = static_cast<int>(FreeImage_GetHeight(picture));
    if (width <= static_cast<int>(size) && height <= static_cast<int>(size)) return full;
    const int longer = std::max(width, height);
    // Rounds to the nearest pixel and clamps to 1..size: 1000×300 fitted to 100 gives 100×30,
    // since (300·100+500)/1000 = 30.
    auto scaled = [&](int side) {
        return std::clamp(static_cast<int>((static_cast<long long>(side) * size + longer / 2) / longer), 1, static_cast<int>(size));
    };
    const int toWidth = scaled(width), toHeight = scaled(height);
    Bitmap small(FreeImage_Allocate(toWidth, toHeight, 8 * channels, FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK));
    // Each small pixel covers a rectangle of the big picture; every big pixel counts by the area
    // of it inside that rectangle.
    const double stepX = static_cast<double>(width) / toWidth, stepY = static_cast<double>(height) / toHeight;
    // With stepX 2.5, small column 1 covers 2.5 to 5.0, so big column 2 counts half and columns 3
    // and 4 count fully.
    for (int y = 0; y < toHeight; ++y) {
        const double top = y * stepY, bottom = (y + 1) * stepY;
        // Output rows are flipped because FreeImage scan lines start at the bottom.
        BYTE* out = FreeImage_GetScanLine(small.get(), toHeight - 1 - y);
        for (int x = 0; x < toWidth; ++x) {
            const double left = x * stepX, right = (x + 1) * stepX;
            double sums[4] = {}, area = 0;
            for (int j = static_cast<int>(top); j < std::min(height, static_cast<int>(std::ceil(bottom))); ++j) {
                const double h = std::min(bottom, j + 1.0) - std::max(top, static_cast<double>(j));
                const BYTE* line = FreeImage_GetScanLine(full.get(), height - 1 - j);
                for (int i = static_cast<int>(left); i < std::min(width, static_cast<int>(std::ceil(right))); ++i) {
                    const double part = h * (std::min(right, i + 1.0) - std::max(left, static_cast<double>(i)));
                    for (int k = 0; k < channels; ++k) sums[k] += part * line[i * channels + k];
                    area += part;
                }
            }
            for (int k = 0; k < channels; ++k) out[x * channels + k] = static_cast<BYTE>(std::lround(sums[k] / area));
        }
    }
    return small;
}

// Returns the corpus directory with a trailing slash only if it has a "valid" subfolder; otherwise
// returns an empty string.
std::string CorpusDir() {
    const std::string dir = LUMADEX_CORPUS_DIR;
    struct stat info {};
    return stat((dir + "/valid").c_str(), &info) == 0 ? dir + "/" : "";
}

// Writes a run-length-coded 1-bit file whose every line is white, each packed into a few run
// pairs. A small file can therefore declare a very large picture, and it is written line by line
// without holding the whole picture in memory.
void WriteMonoBomb(const std::string& path, int width, int height) {
    PcxPicture header;
    header.bitsPerPixel = 1;
    header.width = width;
    header.height = height;
    std::vector<std::uint8_t> start(128, 0);
    start[0] = 10;
    start[1] = 5;
    start[2] = 1;
    start[3] = 1;
    Put16(start, 8, width - 1);
    Put16(start, 10, height - 1);
    start[65] = 1;
    Put16(start, 66, PcxBytesPerLine(header));
    for (int i = 3; i < 6; ++i) start[16 + i] = 0xFF;  // black and white
    // One white line: runs of at most 63 bytes of 0xFF.
    const int lineBytes = PcxBytesPerLine(header);
    std::vector<std::uint8_t> line;
    // 130 bytes per line give runs of 63, 63 and 4, so each line takes six bytes.
    for (int left = lineBytes; left > 0; left -= 63) {
        line.push_back(static_cast<std::uint8_t>(0xC0 | std::min(left, 63)));
        line.push_back(0xFF);
    }
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(start.data()), static_cast<std::streamsize>(start.size()));
    for (int y = 0; y < height; ++y)
        out.write(reinterpret_cast<const char*>(line.data()), static_cast<std::streamsize>(line.size()));
}

}  // namespace testing_support

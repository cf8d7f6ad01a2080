// The thumbnail command. The picture is decoded and reduced at once to fit SIZE x SIZE (never
// enlarged) and written as a PNG with the keys of the freedesktop thumbnail cache: the input's
// URI, modification time, size and type, and the picture's own width and height. The output is written
// through the descriptor of a new file and moved into place only when complete, so a failed run
// leaves no file and a link planted at the output name is never followed.
#include "app/thumbnail_command.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/safe_file.h"
#include "base/text.h"
#include "engine/pcx_thumbnail.h"
#include "engine/png_encode.h"

namespace {

int Refuse(const std::string& line) {
    std::fprintf(stderr, "lumadex: %s\n", ConsoleText(line).c_str());
    return 1;
}

// The file's URI: an absolute path with every byte outside the unreserved characters and '/'
// percent-encoded.
std::string FileUri(const std::string& path) {
    std::string absolute = path;
    if (path.empty() || path[0] != '/') {
        std::string folder(4096, '\0');
        if (!::getcwd(folder.data(), folder.size())) return {};
        folder.resize(std::strlen(folder.c_str()));
        absolute = folder + (folder.ends_with('/') ? "" : "/") + path;
    }
    std::string uri = "file://";
    static const char kHex[] = "0123456789ABCDEF";
    for (const char ch : absolute) {
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~' || c == '/') {
            uri.push_back(ch);
        } else {
            uri.push_back('%');
            uri.push_back(kHex[c >> 4]);
            uri.push_back(kHex[c & 15]);
        }
    }
    return uri;
}

bool ReadSize(const std::string& text, unsigned& size) {
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, size);
    return error == std::errc() && at == end && size >= 1 && size <= kMaxThumbnailSize;
}

}  // namespace

int RunThumbnailCommand(const std::vector<std::string>& parameters) {
    if (parameters.size() != 3) return Refuse("usage: lumadex --thumbnail INPUT OUTPUT SIZE");
    const std::string& input = parameters[0];
    const std::string& output = parameters[1];
    unsigned size = 0;
    if (!ReadSize(parameters[2], size))
        return Refuse("invalid thumbnail size " + parameters[2] + " (1 to " + std::to_string(kMaxThumbnailSize) + ")");

    PcxThumbnail thumbnail;
    struct stat info {};
    switch (LoadPcxThumbnail(input, size, thumbnail, &info)) {
        case ThumbnailLoad::Made: break;
        case ThumbnailLoad::NotOpened:
            return Refuse("cannot open " + input + ": " + (errno == EINVAL ? "not a regular file" : std::strerror(errno)));
        case ThumbnailLoad::NotRead: return Refuse("cannot read " + input + ": not a PCX picture this program reads");
        case ThumbnailLoad::TooLarge:
            return Refuse("cannot read " + input + ": a picture of " + std::to_string(thumbnail.width) + " x " +
                          std::to_string(thumbnail.height) + " pixels is too large for a thumbnail");
    }
    const std::string png = EncodePng(thumbnail.picture, {{"Thumb::URI", FileUri(input)},
                                                          {"Thumb::MTime", std::to_string(info.st_mtime)},
                                                          {"Thumb::Image::Width", std::to_string(thumbnail.width)},
                                                          {"Thumb::Image::Height", std::to_string(thumbnail.height)},
                                                          {"Thumb::Size", std::to_string(info.st_size)},
                                                          {"Thumb::Mimetype", "image/vnd.zbrush.pcx"},
                                                          {"Software", "lumadex"}});
    if (png.empty() || !WriteFileReplacing(output, png)) return Refuse("cannot write " + output);
    return 0;
}

void RunThumbnailCommandWhenAsked(int argc, char** argv) {
    if (argc < 2 || std::strcmp(argv[1], "--thumbnail") != 0) return;
    std::exit(RunThumbnailCommand(std::vector<std::string>(argv + 2, argv + argc)));
}

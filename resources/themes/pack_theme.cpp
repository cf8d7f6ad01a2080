// Build tool: packs a theme into a zip package.
//   pack_theme OUT.zip THEME.CFG FOLDER ENTRY...
// theme.cfg is stored with carriage return and line feed at the end of every line; every ENTRY
// is the file FOLDER/ENTRY stored under its own name. Entries carry a fixed date, so that the
// same sources always give the same package.
#include <zip.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr time_t kEntryTime = 1767225600;  // 2026-01-01 00:00 UTC

bool ReadWhole(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

std::string WithCrLf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\r') continue;
        if (c == '\n') out += '\r';
        out += c;
    }
    if (!out.empty() && out.back() != '\n') out += "\r\n";
    return out;
}

// Adds bytes under name; libzip keeps the buffer until the archive is closed, so it must live on.
bool AddEntry(zip_t* archive, const std::string& name, const std::string& bytes, bool compress) {
    zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
    if (!source) return false;
    const zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        zip_source_free(source);
        return false;
    }
    const auto entry = static_cast<zip_uint64_t>(index);
    return zip_set_file_compression(archive, entry, compress ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 9) == 0 &&
           zip_file_set_mtime(archive, entry, kEntryTime, 0) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: pack_theme OUT.zip THEME.CFG FOLDER ENTRY...\n");
        return 2;
    }
    const std::string output = argv[1];
    std::string config;
    if (!ReadWhole(argv[2], config)) {
        std::fprintf(stderr, "pack_theme: cannot read %s\n", argv[2]);
        return 1;
    }
    // Every buffer stays alive until zip_close has written the package.
    std::vector<std::string> contents;
    contents.reserve(static_cast<std::size_t>(argc));
    contents.push_back(WithCrLf(config));

    std::remove(output.c_str());
    int error = 0;
    zip_t* archive = zip_open(output.c_str(), ZIP_CREATE | ZIP_EXCL, &error);
    if (!archive) {
        std::fprintf(stderr, "pack_theme: cannot create %s\n", output.c_str());
        return 1;
    }
    bool ok = AddEntry(archive, "theme.cfg", contents.back(), true);
    for (int i = 4; ok && i < argc; ++i) {
        const std::string name = argv[i];
        contents.emplace_back();
        if (!ReadWhole(std::string(argv[3]) + "/" + name, contents.back())) {
            std::fprintf(stderr, "pack_theme: cannot read %s/%s\n", argv[3], name.c_str());
            ok = false;
            break;
        }
        ok = AddEntry(archive, name, contents.back(), false);
    }
    if (!ok || zip_close(archive) != 0) {
        std::fprintf(stderr, "pack_theme: %s\n", zip_strerror(archive));
        zip_discard(archive);
        std::remove(output.c_str());
        return 1;
    }
    return 0;
}

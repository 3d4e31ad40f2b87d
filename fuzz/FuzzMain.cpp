// The entry of a fuzz target in a build without libFuzzer: a plain program that runs each file
// named on its command line (a folder stands for the files directly inside it, by name) through
// LLVMFuzzerTestOneInput once. So the targets build with any compiler and their seeds, or a
// crashing input from a fuzzing run, can be replayed under a debugger or the sanitizers.
//
// Each input ends right before a page that cannot be read, as a fuzzer's input ends where its heap
// block does: a target reading one byte past its input faults at once, in any build.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

namespace fs = std::filesystem;

void RunGuarded(const std::vector<char>& bytes) {
    const std::size_t page = std::size_t(::sysconf(_SC_PAGESIZE));
    const std::size_t readable = (bytes.size() + page - 1) / page * page + page;
    void* mapped =
        ::mmap(nullptr, readable + page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED || ::mprotect(static_cast<char*>(mapped) + readable, page, PROT_NONE) != 0) {
        std::cerr << "cannot map a guarded input\n";
        std::exit(1);
    }
    auto* start = static_cast<std::uint8_t*>(mapped) + readable - bytes.size();
    if (!bytes.empty()) std::memcpy(start, bytes.data(), bytes.size());
    LLVMFuzzerTestOneInput(start, bytes.size());
    ::munmap(mapped, readable + page);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: " << argv[0] << " FILE|FOLDER...\n";
        return 2;
    }
    std::size_t runs = 0;
    for (int i = 1; i < argc; ++i) {
        std::vector<fs::path> files;
        if (fs::is_directory(argv[i])) {
            for (const auto& entry : fs::directory_iterator(argv[i]))
                if (entry.is_regular_file()) files.push_back(entry.path());
            std::sort(files.begin(), files.end());
        } else {
            files.emplace_back(argv[i]);
        }
        for (const fs::path& file : files) {
            std::ifstream in(file, std::ios::binary);
            if (!in) {
                std::cerr << "cannot read " << file << "\n";
                return 1;
            }
            const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
            RunGuarded(bytes);
            ++runs;
        }
    }
    std::cout << argv[0] << ": " << runs << " inputs, all clean\n";
    return 0;
}

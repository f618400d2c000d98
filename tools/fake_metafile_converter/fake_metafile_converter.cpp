// Stands in for juxvorel-metafile-svg in the image viewer's tests: fake_metafile_converter MODE
// wmf|emf FILE misbehaves as MODE says, so that each way a converter can fail is seen once.

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <thread>
#include <vector>

int main(int argc, char **argv)
{
    if (argc < 2)
        return 2;
    const std::string_view mode = argv[1];
    if (mode == "crash") {
        std::raise(SIGSEGV);
    } else if (mode == "sleep") {
        std::this_thread::sleep_for(std::chrono::seconds(120));
    } else if (mode == "allocate") {
        // A megabyte at a time (one byte of each touched, so that little is really used), until
        // the address-space limit stops it.
        std::vector<char *> blocks;
        for (int i = 0; i < 8192; ++i) {
            blocks.push_back(new char[1024 * 1024]);
            blocks.back()[0] = static_cast<char>(i);
        }
        std::printf("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%zu\" height=\"10\"/>", blocks.size());
    } else if (mode == "no-svg") {
        std::printf("this is no picture\n");
    } else if (mode == "flood") {
        static char line[65536];
        std::memset(line, 'x', sizeof line);
        for (;;)
            std::fwrite(line, 1, sizeof line, stdout);
    }
    return 0;
}

/*
 * Joins libFuzzer to `FuzzSeeds` and `Fuzz`: unless it is given files, a run starts from a
 * temporary corpus folder that holds the seeds.
 */
#include "fuzz/Fuzzer.h"

#include "support/TempFolder.h"

#include <algorithm>
#include <string>

using namespace drennholt;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Static, like the folder and its path, because libFuzzer goes on using the argument list
    // after this returns.
    static std::vector<char*> arguments(*argv, *argv + *argc);
    if (std::any_of(arguments.begin() + 1, arguments.end(), [](const char* word) { return word[0] != '-'; }))
        return 0;

    static const TempFolder corpus;
    static std::string corpusPath = corpus.path;
    int count = 0;
    for (const auto& seed : FuzzSeeds())
        WriteFileAtomically(corpus / std::to_string(++count), std::string(seed.begin(), seed.end()));

    arguments.insert(arguments.end(), {corpusPath.data(), nullptr});
    // Counts the folder, but not the closing null.
    ++*argc;
    *argv = arguments.data();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz({data, size});
    return 0;
}

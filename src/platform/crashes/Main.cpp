// drennholt-trace ADDRESS...
// Prints the function, file and line of hexadecimal code addresses in the process that started it. A crashing
// game runs it with its report as the output, and waits.

#include <cxxabi.h>
#include <elfutils/libdwfl.h>
#include <fmt/core.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

std::string FunctionAt(Dwfl_Module* module, Dwarf_Addr address) {
    const char* symbol = dwfl_module_addrname(module, address);
    if (!symbol)
        return "?";
    const std::unique_ptr<char, decltype(&std::free)> readable(
        abi::__cxa_demangle(symbol, nullptr, nullptr, nullptr), std::free);
    return readable ? readable.get() : symbol;
}

/// Empty for code without line tables. Clang writes no index from addresses to units, so each unit is asked.
std::string SourceLineAt(Dwfl_Module* module, Dwarf_Addr address) {
    Dwarf_Addr bias = 0;
    for (Dwarf_Die* unit = nullptr; (unit = dwfl_module_nextcu(module, unit, &bias));) {
        Dwarf_Line* line =
            dwarf_haspc(unit, address - bias) > 0 ? dwarf_getsrc_die(unit, address - bias) : nullptr;
        const char* file = line ? dwarf_linesrc(line, nullptr, nullptr) : nullptr;
        if (int number = 0; file && dwarf_lineno(line, &number) == 0)
            return fmt::format("{}:{}", std::filesystem::path(file).lexically_normal().native(), number);
    }
    return {};
}

std::string Describe(Dwfl* process, Dwarf_Addr address) {
    Dwfl_Module* module = dwfl_addrmodule(process, address);
    if (!module)
        return fmt::format("? at {:#x}", address);

    std::string place = SourceLineAt(module, address);
    if (place.empty()) {
        Dwarf_Addr start = 0;
        const std::filesystem::path file =
            dwfl_module_info(module, nullptr, &start, nullptr, nullptr, nullptr, nullptr, nullptr);
        place = fmt::format("{}+{:#x}", file.filename().native(), address - start);
    }
    return fmt::format("{} at {}", FunctionAt(module, address), place);
}

} // namespace

int main(int argc, char** argv) {
    // With this set, the library would ask servers for whatever symbols it lacks.
    unsetenv("DEBUGINFOD_URLS");

    const Dwfl_Callbacks callbacks{.find_elf = dwfl_linux_proc_find_elf,
                                   .find_debuginfo = dwfl_standard_find_debuginfo};
    const std::unique_ptr<Dwfl, decltype(&dwfl_end)> process(dwfl_begin(&callbacks), dwfl_end);
    if (!process || dwfl_linux_proc_report(process.get(), getppid()) != 0 ||
        dwfl_report_end(process.get(), nullptr, nullptr) != 0)
        return EXIT_FAILURE;

    for (int frame = 0; frame + 1 < argc; ++frame) {
        // Every frame but the innermost holds the address after its call, which may be on the next line.
        const Dwarf_Addr address = std::strtoull(argv[frame + 1], nullptr, 16) - (frame > 0 ? 1 : 0);
        fmt::print("  #{} {}\n", frame, Describe(process.get(), address));
    }
    return EXIT_SUCCESS;
}

#pragma once

#include "engine/core/Program.h"

#include <CLI/CLI.hpp>
#include <fmt/core.h>

#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace drennholt {

/// What all our programs share: --help, --version, and a plain message with a non-zero exit when a flag is
/// wrong or the program cannot go on. It is slow to compile, so only a Main.cpp includes it.
class CommandLine : public CLI::App {
public:
    CommandLine(const std::string& name, const std::string& description) : CLI::App(description, name) {
        set_version_flag("--version", fmt::format("{} {}", name, Version()));
    }

    /// Reads the flags, then runs `program`. Returns the exit code.
    int Run(int argc, char** argv, const std::function<int()>& program) {
        try {
            parse(argc, argv);
            return program();
        } catch (const CLI::ParseError& error) {
            return exit(error) == 0 ? 0 : 2;
        } catch (const std::exception& error) {
            fmt::print(stderr, "{}: {}\n", get_name(), error.what());
            return 1;
        }
    }

    /// For a program that does one of several things. Give the result the command's own flags.
    CLI::App& AddCommand(const std::string& name, const std::string& description,
                         std::function<int()> action) {
        CLI::App* command = add_subcommand(name, description);
        commands.emplace_back(command, std::move(action));
        return *command;
    }

    /// Reads the flags, then runs the command that was named. Returns the exit code.
    int RunCommand(int argc, char** argv) {
        require_subcommand(0, 1);
        return Run(argc, argv, [this] {
            for (const auto& [command, action] : commands)
                if (command->parsed())
                    return action();
            throw CLI::RequiredError::Subcommand(1);
        });
    }

private:
    std::vector<std::pair<CLI::App*, std::function<int()>>> commands;
};

} // namespace drennholt

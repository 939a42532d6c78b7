#pragma once
// Splits the arguments of one command into options and positional arguments
// against the list of options the command accepts.

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace torvak::cli {

/// One option a command accepts ("--port", "-o").
struct OptionDef {
    std::string name;
    bool takesValue = false;
    std::string valueName; ///< shown in the help ("N", "FILE")
    std::string help;      ///< one line for the command's help
};

class CCommandLine {
public:
    /// Parses `args` ("--name value", "--name=value", "-o value"; "--" ends the options).
    /// False with `error` set for an unknown option or a missing value.
    bool Parse(const std::vector<std::string>& args, const std::vector<OptionDef>& defs,
               std::string& error);

    /// True when the option was given (with or without value).
    bool Has(const std::string& name) const { return m_values.count(name) != 0; }
    /// The option's value (the last one given), or nothing.
    std::optional<std::string> Value(const std::string& name) const;
    /// Every value the option was given, in order (options that may repeat).
    std::vector<std::string> Values(const std::string& name) const;
    const std::vector<std::string>& Positionals() const { return m_positionals; }

private:
    std::map<std::string, std::string> m_values;
    std::map<std::string, std::vector<std::string>> m_allValues;
    std::vector<std::string> m_positionals;
};

/// Reads a whole decimal integer in [minimum, maximum]; nothing for any other text.
std::optional<int> ParseIntArgument(const std::string& text, int minimum, int maximum);

} // namespace torvak::cli

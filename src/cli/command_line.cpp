/*
 * Splits one command's argument list into options and positionals, checking each option against
 * the definitions the command accepts. Parse clears all previous results first, so one
 * CCommandLine can be reused. It records the last value of each option for Value and Has, and
 * every value in order for Values. ParseIntArgument is the shared strict integer reader for option
 * values such as --model.
 */
#include "command_line.h"

#include <charconv>

namespace torvak::cli {

namespace {

const OptionDef* FindOptionDef(const std::vector<OptionDef>& defs, const std::string& name) {
    for (const OptionDef& def : defs) {
        if (def.name == name)
            return &def;
    }
    return nullptr;
}

bool LooksLikeOption(const std::string& arg) {
    // A lone "-" is positional because at least two characters are required. "-5" is looked up as
    // an option and fails as unknown.
    return arg.size() > 1 && arg[0] == '-';
}

} // namespace

bool CCommandLine::Parse(const std::vector<std::string>& args, const std::vector<OptionDef>& defs,
                         std::string& error) {
    m_values.clear();
    m_allValues.clear();
    m_positionals.clear();
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // After "--" every argument is positional, even one starting with '-'.
        if (optionsEnded || !LooksLikeOption(arg)) {
            m_positionals.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        std::string name = arg;
        std::optional<std::string> inlineValue;
        const std::size_t equals = arg.find('=');
        // Only "--" options split at '='. "-o=x" is looked up whole under the name "-o=x" and is
        // reported as unknown.
        if (arg.rfind("--", 0) == 0 && equals != std::string::npos) {
            name = arg.substr(0, equals);
            inlineValue = arg.substr(equals + 1);
        }
        const OptionDef* def = FindOptionDef(defs, name);
        if (def == nullptr) {
            error = "unknown option " + name;
            return false;
        }
        if (!def->takesValue) {
            if (inlineValue) {
                error = "option " + name + " takes no value";
                return false;
            }
            // A flag is stored with an empty value so Has finds it. It is not added to
            // m_allValues, so Values of a flag is empty.
            m_values[name] = "";
            continue;
        }
        if (!inlineValue && i + 1 >= args.size()) {
            error = "option " + name + " needs a value";
            return false;
        }
        // A later value overrides an earlier one in m_values, while m_allValues keeps each:
        // "--port 3 --port 5" gives Value "5" and Values {"3","5"}. The next argument is taken
        // even when it starts with '-'.
        m_values[name] = inlineValue ? *inlineValue : args[++i];
        m_allValues[name].push_back(m_values[name]);
    }
    return true;
}

std::optional<std::string> CCommandLine::Value(const std::string& name) const {
    auto it = m_values.find(name);
    if (it == m_values.end())
        return std::nullopt;
    return it->second;
}

std::vector<std::string> CCommandLine::Values(const std::string& name) const {
    auto it = m_allValues.find(name);
    return it == m_allValues.end() ? std::vector<std::string>() : it->second;
}

std::optional<int> ParseIntArgument(const std::string& text, int minimum, int maximum) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars accepts a leading '-' but no '+' or spaces. ptr != end rejects trailing text such
    // as "12a", and overflow sets ec. For example, ("7", 0, 4) gives nothing.
    if (text.empty() || ec != std::errc() || ptr != end || value < minimum || value > maximum)
        return std::nullopt;
    return value;
}

} // namespace torvak::cli

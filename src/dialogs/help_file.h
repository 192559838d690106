// The help file: UTF-8 text split into topics. A line "#topic <context> <title>"
// starts a topic and the lines up to the next one are its body; a line "# ..."
// is a note for whoever edits the file. Context 0 is the contents page.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kesomaru {

struct HelpTopic {
    int context = 0;
    std::wstring title;
    std::wstring body;  // paragraphs separated by '\n'; blank lines kept inside, trimmed at both ends
};

// The topics in file order, or nothing when the text is not a help file we can
// show: not UTF-8, a malformed or repeated header, text before the first topic,
// no topic at all.
std::optional<std::vector<HelpTopic>> ParseHelpFile(const std::string& utf8);

struct LoadedHelp {
    enum class Status { Ok, Missing, Unreadable };
    Status status = Status::Missing;
    std::vector<HelpTopic> topics;  // empty unless Ok
};

LoadedHelp LoadHelpFile(const std::wstring& path);

// The text the viewer shows in place of a topic when the file could not be used.
std::wstring HelpLoadMessage(LoadedHelp::Status status, const std::wstring& path);

const HelpTopic* FindTopic(const std::vector<HelpTopic>& topics, int context);

// Which topic to show for a context: the topic itself, else the contents page,
// else the first topic. topics must not be empty.
std::size_t TopicIndexFor(const std::vector<HelpTopic>& topics, int context);

}  // namespace kesomaru

#pragma once
// A channel's fields as the channel table shows them (list texts from the
// language file), for listings and field-by-field comparisons.

#include <string>
#include <vector>

#include "radio/channel.h"
#include "xml/xml_document.h"

namespace torvak {

/// One field of a channel: column name and shown text.
struct ChannelFieldText {
    std::string name;
    std::string text;
};

/// The column names of the model's channel fields, in table order.
std::vector<std::string> ChannelFieldNames(int modelIndex);

/// The fields of `channel` in the order of ChannelFieldNames.
std::vector<ChannelFieldText> ChannelFieldTexts(const CChannel& channel, int modelIndex,
                                                XmlDocument& language);

} // namespace torvak

// Escaping text for the XML solution file, so that the file is well-formed
// XML 1.0 whatever bytes a name holds: the five characters with a meaning in
// XML become entities, tab, line feed and carriage return become character
// references (a parser would turn them into blanks otherwise), and what XML
// 1.0 does not allow at all, even as a reference, is replaced by U+FFFD
// REPLACEMENT CHARACTER, so it stays visible.
#pragma once

#include <string>
#include <string_view>

namespace mipshell {

// Appends `text`, taken as UTF-8, to `out`: & < > " ' as &amp; &lt; &gt; &quot;
// &apos;, tab, line feed and carriage return as &#9; &#10; &#13;, the other
// control characters below U+0020, U+FFFE and U+FFFF as U+FFFD, and each
// ill-formed UTF-8 sequence (a stray or missing continuation byte, an overlong
// form, a surrogate, a value beyond U+10FFFF) as one U+FFFD per maximal
// ill-formed part, as Unicode recommends.
void append_xml_escaped(std::string& out, std::string_view text);

}  // namespace mipshell

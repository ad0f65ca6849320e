// Escaping of text placed inside an XML attribute value of the solution file:
// the five characters with a meaning in XML are replaced by their entities.
#ifndef MIPSHELL_XML_ESCAPE_H
#define MIPSHELL_XML_ESCAPE_H

#include <string>
#include <string_view>

namespace mipshell {

// Appends text to out with & < > " ' written as &amp; &lt; &gt; &quot; &apos;.
void append_xml_escaped(std::string& out, std::string_view text);

}  // namespace mipshell

#endif

/*
 * Turns parsed pictures into C++ text: one pixel array for each, then a table pointing to the
 * arrays, then the accessor for the table. A picture's position in the span numbers its array,
 * which ties the table entries to the arrays written before them.
 */
#include "assets/tools/picture_source_writer.h"

namespace pixmap {
namespace {

void WritePixels(std::ostream& out, std::size_t number, const NamedPicture& picture) {
  out << "constexpr std::uint8_t kPixels" << number << "[] = {  // " << picture.name << "\n";
  const auto width = static_cast<std::size_t>(picture.size.width);
  for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
    // Without the cast the stream would write the byte as a character instead of a number.
    out << static_cast<int>(picture.pixels[i]) << ',';
    if ((i + 1) % width == 0) out << '\n';
  }
  out << "};\n\n";
}

}  // namespace

void WritePictureSource(std::ostream& out, std::span<const NamedPicture> pictures) {
  out << "// Written by pixmap_compiler from the text pixel maps in assets/; edit those.\n"
         "#include \"assets/pictures.h\"\n\n"
         "namespace assets {\n"
         "namespace {\n\n";
  for (std::size_t i = 0; i < pictures.size(); ++i) WritePixels(out, i, pictures[i]);
  out << "constexpr IndexedPicture kPictures[] = {\n";
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    const auto& picture = pictures[i];
    // The name goes into the string literal unescaped, so callers must pass names without quotes
    // or backslashes.
    out << "    {\"" << picture.name << "\", " << picture.size.width << ", " << picture.size.height
        << ", kPixels" << i << "},\n";
  }
  out << "};\n\n"
         "}  // namespace\n\n"
         "std::span<const IndexedPicture> AllPictures() { return kPictures; }\n\n"
         "}  // namespace assets\n";
}

}  // namespace pixmap

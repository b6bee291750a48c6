#pragma once
// The data file "tolvenar.dat": its sections, keys and defaults. Section
// "config" holds the settings and the number of the next quotation; section
// "data" holds the quotations, keyed "1", "2", ... The program never writes
// to "data": the user keeps the quotations with any text editor.
#include <array>
#include <cstdint>

#include "platform/rtl/translation.h"

namespace store::data_file {

inline constexpr const char* kFileName = "tolvenar.dat";

inline constexpr const char* kConfig = "config";
inline constexpr const char* kData = "data";

inline constexpr const char* kQuoteNumber = "r";   // next quotation to show
inline constexpr const char* kQuoteCount = "c";    // highest quotation number
inline constexpr const char* kDisplayTime = "t";   // seconds the window stays up
inline constexpr const char* kFrameColor = "f";    // index into kFrameColors
inline constexpr const char* kFace = "face";       // face picture 1..23
inline constexpr const char* kFaceCycling = "ccb";   // 1 = next face at each start
inline constexpr const char* kColorCycling = "ccb2"; // 1 = next colour at each start

inline constexpr int kDefaultQuoteNumber = 1;
inline constexpr int kDefaultQuoteCount = 25;
inline constexpr int kDefaultDisplayTime = 5;
inline constexpr int kDefaultFrameColor = 1;
inline constexpr int kDefaultFace = 1;
inline constexpr int kDefaultCycling = 0;

inline constexpr int kFaceCount = 23;
inline constexpr int kMinDisplayTime = 3;
inline constexpr int kMaxDisplayTime = 60;

// Shown in the user's language, in the place of a quotation that is not there.
inline constexpr const char* kMissingQuote = rtl::ForTranslation("File Error - Contact Tech Support");

// Frame colours 1..7 as colour values $00BBGGRR: red, lime, yellow, blue,
// fuchsia, aqua, white.
inline constexpr std::array<std::int32_t, 7> kFrameColors = {
    0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};

}  // namespace store::data_file

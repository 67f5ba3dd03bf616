// The names of the files written for rendered images and the HTML pages
// written beside them.
#include "app/export/MoPreviewExporter.h"

#include "app/foundation/MoLog.h"
#include "app/foundation/MoPath.h"
#include "app/foundation/MoShellUtil.h"
#include "platform/rtl/MoAtomicFile.h"
#include "platform/rtl/MoFileRead.h"

#include <cstdio>

namespace {

// The same page for both animated kinds; {%s1} is the image.
constexpr char kImagePage[] = "<!DOCTYPE html>\n"
                              "<html lang=\"ja\">\n"
                              "<head>\n"
                              "<meta charset=\"UTF-8\">\n"
                              "</head>\n"
                              "<body>\n"
                              "<img src=\"{%s1}\">\n"
                              "</body>\n"
                              "</html>\n";

// Pads to at least four digits and never cuts: 7 gives "0007", 12345 stays "12345", so names sort
// by number only up to 9999. The buffer holds any 32-bit int with its sign.
std::string fourDigits(int number) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d", number);
    return text;
}

// The image is named relative to the page with "./", so page and image must lie in the same
// folder. The name goes in as UTF-8, matching the charset the page declares.
bool writeImagePage(const UnicodeString& pagePath, const UnicodeString& image) {
    std::string page = kImagePage;
    MoPreviewExporter::replaceAllString(page, "{%s1}", MoPath::normalizeSeparators(u"./" + image).ToUtf8());
    return MoWriteWholeFile(pagePath, page.data(), page.size(), MoWriteTarget::userOutput);
}

}  // namespace

UnicodeString MoPreviewExporter::sequenceFileName(const UnicodeString& baseName, int fileNumber) {
    return baseName + u"_" + UnicodeString(fourDigits(fileNumber));
}

UnicodeString MoPreviewExporter::apngFileName(const UnicodeString& baseName, int startFileNumber, int startFrame) {
    // The two numbers are added, not written one after the other: base "walk", start file number 5
    // and start frame 10 give "walk0015.png". Unlike the sequence names there is no underscore.
    return baseName + UnicodeString(fourDigits(startFrame + startFileNumber)) + u".png";
}

UnicodeString MoPreviewExporter::outputNamePart(const UnicodeString& name) {
    const UnicodeString part = MoPath::replaceInvalidChars(name, UnicodeString(), UnicodeString());
    // A dot is legal inside a name, so the first pass leaves it alone. Only these two whole names
    // get a second pass with the dot as an extra forbidden character; "a.b" keeps its dot.
    if (part == u"." || part == u"..")
        return MoPath::replaceInvalidChars(part, UnicodeString(), u".");
    return part;
}

UnicodeString MoPreviewExporter::outputFilePath(const UnicodeString& folder, const UnicodeString& fileName) {
    return MoPath::normalizeSeparators(MoPath::combine(folder, fileName));
}

void MoPreviewExporter::replaceAllString(std::string& text, const std::string& find, const std::string& replacement) {
    // An empty search text is found at every position, so the loop below would never end.
    if (find.empty())
        return;
    for (std::size_t at = text.find(find); at != std::string::npos; at = text.find(find, at + replacement.size()))
        text.replace(at, find.size(), replacement);
}

UnicodeString MoPreviewExporter::html5PagePath(const UnicodeString& folder, const UnicodeString& baseName) {
    return outputFilePath(folder, baseName + u".html");
}

UnicodeString MoPreviewExporter::gifPagePath(const UnicodeString& folder, const UnicodeString& baseName) {
    return outputFilePath(folder, baseName + u"_gif.html");
}

UnicodeString MoPreviewExporter::apngPagePath(const UnicodeString& folder, const UnicodeString& baseName) {
    return outputFilePath(folder, baseName + u"_png.html");
}

MoPageWritten MoPreviewExporter::OutputPreviewHTML5(const UnicodeString& folder, const UnicodeString& baseName,
                                                    int startFileNumber, int startFrame, int endFrame,
                                                    int frameStep) {
    const UnicodeString templatePath = MoPath::combine(MoGetBundleResourcePath(u"template"), u"template_html5.txt");
    std::string page;
    if (!MoReadWholeFile(templatePath.ToUtf8().c_str(), page)) {
        writeLog(MoLogLevel::info, u"OutputPreviewHTML5: cannot open file: template_html5.txt", {gMoNoArgsId});
        return MoPageWritten::notNeeded;
    }
    if (!playerAnime())
        return MoPageWritten::notNeeded;
    // A step of 0 or less would keep the loop below from reaching the end frame.
    const int step = frameStep < 1 ? 1 : frameStep;
    std::string list;
    // File numbers count images, not frames: frames 0 to 10 with step 5 and start file number 1
    // list the files 0001, 0002 and 0003. An end before the start leaves the list empty.
    for (int frame = startFrame, i = 0; frame <= endFrame; frame += step, ++i)
        list += "\t\t\t\t'./" + sequenceFileName(baseName, startFileNumber + i).ToUtf8() + ".png',\n";
    replaceAllString(page, "{%s1}", list);
    replaceAllString(page, "{%d1}", std::to_string(targetWidth));
    replaceAllString(page, "{%d2}", std::to_string(targetHeight));
    // Milliseconds each image stays on screen. The division comes first and drops its fraction: 30
    // frames per second with step 2 give 33 * 2 = 66. playerFps is at least 1, so the divisor is
    // never zero.
    replaceAllString(page, "{%d3}", std::to_string(1000 / playerFps() * step));
    // The list uses bare line feeds; a template with CR LF line ends is brought to the same form,
    // so that the page does not mix the two.
    replaceAllString(page, "\r\n", "\n");
    return MoWriteWholeFile(html5PagePath(folder, baseName), page.data(), page.size(), MoWriteTarget::userOutput)
               ? MoPageWritten::written
               : MoPageWritten::failed;
}

bool MoPreviewExporter::OutputPreviewGIFHTML(const UnicodeString& folder, const UnicodeString& baseName,
                                             int /*startFileNumber*/, int /*startFrame*/) {
    // The image name must be the one the output task opens for the GIF, the base name plus ".gif";
    // the numbers play no part in it.
    return writeImagePage(gifPagePath(folder, baseName), baseName + u".gif");
}

bool MoPreviewExporter::OutputPreviewAPNGHTML(const UnicodeString& folder, const UnicodeString& baseName,
                                              int startFileNumber, int startFrame) {
    // Uses the same name function as the task that opens the animated PNG, so the page and the
    // file agree as long as both get the same numbers.
    return writeImagePage(apngPagePath(folder, baseName), apngFileName(baseName, startFileNumber, startFrame));
}

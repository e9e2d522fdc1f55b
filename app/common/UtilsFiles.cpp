#include <span>

#include "common/App.h"
#include "common/Utils.h"
#include "platform/files/folder.h"
#include "platform/files/names.h"

// Whole-file access in the private storage folder. Failures are logged, never raised.
// Writes replace the file atomically, so a failed write leaves the old content in place
// instead of a deleted file.

namespace {

// Why a file could not be read or written, in words for the log line.
std::string failureText(const files::Folder& folder, const std::string& fileName, bool reading) {
    std::string refused = files::refusalReason(fileName);
    if (!refused.empty()) return "The name is refused: " + refused + ".";
    if (reading && !folder.exists(fileName)) return "The file does not exist.";
    if (reading && folder.isDirectory(fileName)) return "The name is a folder.";
    return reading ? "The file could not be read." : "The file could not be written.";
}

void saveFile(std::span<const std::uint8_t> bytes, const std::string& fileName) {
    files::Folder storage = files::Folder::storage();
    if (!storage.writeBytes(fileName, bytes)) {
        App::Log("Failed to save file '" + fileName + "'. " +
                 failureText(storage, fileName, false));
    }
}

}  // namespace

std::string Utils::loadStringFile(const std::string& fileName) {
    files::Folder storage = files::Folder::storage();
    std::optional<std::string> text = storage.readText(fileName);
    if (!text) {
        App::Log("Failed to load file '" + fileName + "'. " + failureText(storage, fileName, true));
        return "";
    }
    return *text;
}

void Utils::saveStringFile(const std::string& text, const std::string& fileName) {
    saveFile(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), fileName);
}

void Utils::saveBinaryFile(const std::vector<std::uint8_t>& bytes, const std::string& fileName) {
    saveFile(bytes, fileName);
}

void Utils::deleteFile(const std::string& fileName) {
    files::Folder storage = files::Folder::storage();
    if (!storage.remove(fileName)) {
        std::string why = files::isSafeName(fileName)
                              ? "The file does not exist or cannot be removed."
                              : "The name is refused: " + files::refusalReason(fileName) + ".";
        App::Log("Failed to delete file '" + fileName + "'. " + why, true);
    }
}

bool Utils::fileExists(const std::string& FileName) {
    return files::Folder::storage().exists(FileName);
}

bool Utils::appFileExists(const std::string& FileName) {
    return files::Folder::app().exists(FileName);
}

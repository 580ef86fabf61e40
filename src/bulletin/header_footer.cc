#include "bulletin/header_footer.h"

#include <memory>
#include <new>

#include "base/failure.h"
#include "base/line_reader.h"

namespace kestovar {
namespace {

constexpr int kMessageRow = 15;

// Copies the file `name` line by line under the copy's own trap; true
// once the file was opened.
bool CopyInto(const std::string& name, const DosFiles& files,
              BulletinWriter& writer) {
  bool found = false;
  try {
    if (!files.FileExists(name)) return false;
    std::unique_ptr<InputFile> input = files.OpenForReading(name);
    found = true;
    LineReader reader(*input);
    while (!reader.AtEnd()) writer.WriteRaw(reader.ReadLine());
  } catch (const Failure&) {
  } catch (const std::bad_alloc&) {
  }
  return found;
}

bool Insert(RunState& state, const char* fileName, const DosFiles& files,
            BulletinWriter& writer) {
  state.currentFileName = state.settings.dataPath + fileName;
  return CopyInto(state.currentFileName, files, writer);
}

}  // namespace

bool InsertHeader(RunState& state, const DosFiles& files,
                  BulletinWriter& writer) {
  return Insert(state, kHeaderFileName, files, writer);
}

bool InsertFooter(RunState& state, const DosFiles& files,
                  BulletinWriter& writer, bool headerFound, Console& console) {
  bool footerFound = Insert(state, kFooterFileName, files, writer);
  console.MessageLine(kMessageRow,
                      HeaderFooterMessage(headerFound, footerFound));
  return footerFound;
}

std::string HeaderFooterMessage(bool headerFound, bool footerFound) {
  if (headerFound && footerFound) {
    return "Header and Footer files inserted before and after data.";
  }
  if (headerFound)
    return std::string("Inserting ") + " Header file before data.";
  if (footerFound)
    return std::string("Inserting ") + " Footer file after data.";
  return "No header or footer files found.";
}

}  // namespace kestovar

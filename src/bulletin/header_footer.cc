/*
 * Copies two optional files into the bulletin and words the outcome for the operator. InsertHeader
 * and InsertFooter differ only in the name they append to data_path, which must therefore end with
 * its separator; CopyInto does the work, and the two results are what HeaderFooterMessage takes.
 */
#include "bulletin/header_footer.h"

#include <memory>
#include <new>

#include "base/failure.h"
#include "base/line_reader.h"

namespace kestovar {
namespace {

// Copies the file `name` line by line under the copy's own trap; true
// once the file was opened.
bool CopyInto(const std::string& name, const DosFiles& files,
              BulletinWriter& writer) {
  bool found = false;
  try {
    if (!files.FileExists(name)) return false;
    std::unique_ptr<InputFile> input = files.OpenForReading(name);
    // Set after the open and before the first read: a failed open returns false, a failed read
    // true.
    found = true;
    LineReader reader(*input);
    while (!reader.AtEnd()) writer.WriteRaw(reader.ReadLine());
  } catch (const Failure&) {
  } catch (const std::bad_alloc&) {
  }
  return found;
}

}  // namespace

bool InsertHeader(const std::string& data_path, const DosFiles& files,
                  BulletinWriter& writer) {
  return CopyInto(data_path + kHeaderFileName, files, writer);
}

bool InsertFooter(const std::string& data_path, const DosFiles& files,
                  BulletinWriter& writer) {
  return CopyInto(data_path + kFooterFileName, files, writer);
}

std::string HeaderFooterMessage(bool header_found, bool footer_found) {
  if (header_found && footer_found) {
    return "Header and Footer files inserted before and after data.";
  }
  // The two literals meet in two blanks, which the tests expect.
  if (header_found)
    return std::string("Inserting ") + " Header file before data.";
  if (footer_found)
    return std::string("Inserting ") + " Footer file after data.";
  return "No header or footer files found.";
}

}  // namespace kestovar

#include "bulletin/write_bulletin.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "bulletin/almanac_entry.h"
#include "bulletin/bulletin_writer.h"
#include "bulletin/header_footer.h"

namespace kestovar {
namespace {

// Width of each of the three name cells of the users' table.
constexpr std::size_t kNameCell = 26;

void BlankLine(BulletinWriter& writer) { writer.WriteWrapped(" "); }

int UserCount(const RunState& state) {
  return state.userBirthdaysYesterday.count() +
         state.userBirthdaysToday.count() + state.userBirthdaysTomorrow.count();
}

int AlmanacCount(const RunState& state) {
  return state.birthdayList.count() + state.deathList.count() +
         state.holidayList.count() + state.religiousEventList.count() +
         state.reminderList.count() + state.specialEventList.count();
}

void AppendCell(std::string& row, std::string_view name) {
  name = name.substr(0, std::min(name.size(), kNameCell));
  row += name;
  row.append(kNameCell - name.size(), ' ');
}

// The table has one row more than the longest list: the last one reads
// the slot at the count, which is empty unless a list is full.
void WriteUsersTable(const RunState& state, BulletinWriter& writer) {
  writer.SelectColour(ColourRole::kHeading);
  writer.WriteWrapped(" " + state.settings.boardName +
                      " users celebrating birthdays ...");
  BlankLine(writer);
  writer.WriteLine(
      "   YESTERDAY                 TODAY                     TOMORROW");
  writer.SelectColour(ColourRole::kRule);
  writer.WriteLine(
      "   =========                 =====                     ========");
  writer.SelectColour(ColourRole::kBody);
  std::string row;
  for (int i = 0; i <= state.mostUserBirthdays; ++i) {
    row.assign(1, ' ');
    AppendCell(row, state.userBirthdaysYesterday.slot(i));
    AppendCell(row, state.userBirthdaysToday.slot(i));
    AppendCell(row, state.userBirthdaysTomorrow.slot(i));
    writer.WriteLine(row);
  }
}

// The heading (only when the list holds entries), the entries in the
// chosen order and a closing blank line.
void WriteSection(const SectionList& list, AlmanacSection section,
                  std::string_view heading, bool writeBackward,
                  BulletinWriter& writer) {
  writer.SelectColour(ColourRole::kHeading);
  if (list.count() > 0) writer.WriteWrapped(heading);
  writer.SelectColour(ColourRole::kBody);
  const int count = list.count();
  for (int step = 0; step <= count; ++step) {
    int slot = writeBackward ? count - step : step;
    if (std::optional<std::string> text =
            FormatAlmanacEntry(section, list.slot(slot))) {
      writer.WriteWrapped(*text);
    }
  }
  BlankLine(writer);
}

void WriteAlmanacSections(const RunState& state, BulletinWriter& writer) {
  const bool backward = DecideEntryOrder(state.specialEventList);
  auto unless_empty = [&](const SectionList& list, AlmanacSection section,
                          std::string_view heading) {
    if (list.count() != 0) {
      WriteSection(list, section, heading, backward, writer);
    }
  };
  unless_empty(state.birthdayList, AlmanacSection::kBirths,
               state.userBirthdaysToday.count() > 0
                   ? " Other celebrities born on this date ..."
                   : " Celebrities born on this date ...");
  unless_empty(state.deathList, AlmanacSection::kDeaths,
               "Notables who died on this date ...");
  unless_empty(state.holidayList, AlmanacSection::kHolidays,
               "Celebrations around the world ...");
  unless_empty(state.religiousEventList, AlmanacSection::kReligious,
               "Religious occasions of note ...");
  WriteSection(state.specialEventList, AlmanacSection::kEvents,
               " Events on this day in history ...", backward, writer);
  WriteSection(state.reminderList, AlmanacSection::kReminders,
               " And remember ...", backward, writer);
}

// Everything between the header and the footer.
void WriteContent(const RunState& state, BulletinWriter& writer) {
  if (!state.usersOnly) {
    if (UserCount(state) + AlmanacCount(state) == 0) return;
    writer.SelectColour(ColourRole::kGreeting);
    writer.WriteWrapped(" Here are a few fascinating facts for " +
                        state.run_dates.run_day.long_date);
    BlankLine(writer);
  }
  if (state.settings.categories.users && UserCount(state) > 0) {
    WriteUsersTable(state, writer);
  }
  BlankLine(writer);
  if (state.usersOnly) return;
  WriteAlmanacSections(state, writer);
}

}  // namespace

void WriteBulletin(RunState& state, Console& console, const DosFiles& files) {
  const Settings& settings = state.settings;
  DisplayCodes codes = ChooseDisplayCodes(settings.outputFile);
  std::unique_ptr<OutputFile> file =
      files.CreateForWriting(settings.outputFile);
  BulletinWriter writer(*file, std::move(codes));

  if (settings.optionCls) writer.WriteWrapped(writer.codes().clearScreen);
  BlankLine(writer);
  bool headerFound = InsertHeader(state, files, writer);
  BlankLine(writer);

  WriteContent(state, writer);

  InsertFooter(state, files, writer, headerFound, console);
  BlankLine(writer);
  if (settings.optionPause) writer.WriteWrapped("@PAUSE@");
  if (settings.optionEnter) writer.WriteWrapped("@ENTER@");
  writer.Close();
}

}  // namespace kestovar

// The tables of the log and the steps that bring a log from one version of
// them to the next, the same on both engines of log/LogStore.h. The version
// and the mark of an Orvel log are the store's Mark: an SQLite file's PRAGMA
// user_version and application_id, a table of one row on a server.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "log/LogError.h"
#include "log/LogStore.h"
#include "log/Sqlite.h"

namespace orvel {

// "ORVL"
inline constexpr std::int32_t LogApplicationId = 0x4F52564C;

// One step: the SQL that takes a log of version `Version - 1` to `Version`.
// The first step, to version 1, makes the tables in an empty file. On a
// server the step's SQL runs in the server's types
// (store::PostgresDefinitions), or as PostgresSql where the step has one: a
// change that SQLite writes its own way, or what only a server has (its
// roles' rights).
struct SchemaStep {
    int Version = 0;
    std::string_view Sql;
    std::string_view PostgresSql = {};
};

// The program's steps, from version 1 on, in order. A log above the last
// one's version was written by a newer Orvel.
std::span<const SchemaStep> LogSchemaSteps();

// The version the steps lead to.
int SchemaVersionOf(std::span<const SchemaStep> steps);

// Runs the steps the file has not had, all in one transaction that also
// sets user_version (and application_id, on a new file) and then checks that
// the tables are whole (MissingSchema): a failed or interrupted step, or a
// file whose tables turn out damaged, is left as it was. Safe when another
// program migrates the same file at the same time: the version is read once
// the write lock is held.
Result<Done, LogError> MigrateLog(store::Connection& db, std::span<const SchemaStep> steps);

// Indexes that only speed what reads a long series where the data is: an
// observation's sunspot numbers, seeing and solar place in the order of its
// instant, and each group's place on its card. They are no part of a
// version, since a log without them reads the same, only more slowly: a log
// opened for writing gets each one it lacks. A log that cannot take them
// now (locked, a full disk) is left as it is; nothing else waits on them.
void MakeReadIndexes(sqlite::Database& db);
// The same on a server, where only the tables' owner may make them: a log
// opened by another role is left without them.
void MakeReadIndexes(store::Connection& db);

// The columns the program reads and writes, after each table's id, in the
// order the rows are bound and read in.
inline constexpr std::array<std::string_view, 42> ObservationColumns{
    "ut_year", "ut_month", "ut_day", "ut_hour", "ut_minute", "ut_second",                     //
    "site_latitude", "site_longitude",                                                        //
    "disk_diameter_mm", "diameter_unit", "flip_sign", "mirror_sign", "grid",                  //
    "observer", "seeing", "personal_factor", "notes",                                         //
    "sun_ra", "sun_dec", "b0", "l0", "p", "diam_minutes", "diam_seconds", "cr_number",        //
    "sun_altitude", "sun_azimuth", "row_source",                                              //
    "g", "f", "r", "g_north", "g_south", "f_north", "f_south", "r_north", "r_south", "k_r",  //
    "counted_north_groups", "counted_north_spots", "counted_south_groups", "counted_south_spots"};
inline constexpr std::array<std::string_view, 17> GroupColumns{
    "observation_id", "seq", "number", "noaa_region", "zurich", "mcintosh", "counted_spots", "hand_hemisphere",
    "measured_spots", "spots", "latitude", "cmd", "carrington_long", "area", "long_extent", "lat_extent",
    "hemisphere"};
// From version 2; a log of a schema without the table has no images.
inline constexpr std::array<std::string_view, 12> ImageColumns{
    "observation_id", "name", "kind", "width_px", "height_px", "limb_x_px", "limb_y_px", "limb_radius_px",
    "north_angle", "mirror", "limb_rms_px", "limb_points"};
inline constexpr std::array<std::string_view, 12> SpotColumns{
    "group_id", "seq", "x_mm", "y_mm", "squares", "on_disk", "rho", "latitude", "longitude", "area", "cmd", "quadrant"};

// A column of the lists above that a later step added: a log of an older
// version is whole without it.
struct LaterColumn {
    int Version;  // the step that adds it
    std::string_view Table, Column;
};
inline constexpr std::array<LaterColumn, 4> LaterColumns{{
    {4, "observation", "counted_north_groups"},
    {4, "observation", "counted_north_spots"},
    {4, "observation", "counted_south_groups"},
    {4, "observation", "counted_south_spots"},
}};

// What is missing from the tables the program reads and writes, as the
// reason a file is not a log ("it has no observation table"); empty when
// nothing is. With a version, each table must have the columns of the lists
// above that a log of that version has (columns the lists do not name are
// allowed); without, only the tables are looked for.
Result<std::string, LogError> MissingSchema(store::Connection& db, std::optional<int> version);

}  // namespace orvel

#pragma once
// The batch race simulator: `toyrace sim`.
//
//   toyrace sim --scene NAME --races N --seed S [--cars K] [--time-limit T] [--player-car N]
//               [--ai-player | --driver novice|average|expert|autopilot] [--json] [--jobs J]
//               [--shard I/N]
//   toyrace sim merge [--json] FILE...
//
// Runs N races of one track scene headless, each in a fresh engine and world, as fast as the CPU
// allows, and prints per race the finishing order, the finishing times, each car's best lap and
// respawns, then a summary over the races. Race r (0 to N - 1) uses seed S + r, so race 0 is the
// race that `toyrace --headless --autopilot --seed S` plays; the same arguments print the same
// output, byte for byte, whatever --jobs says.
//
// How a race runs. The scene is loaded, the race manager's grid size is set to K (the track's
// default when --cars is not given), and frames of 1/60 s are fed until every car of the grid has
// finished or T seconds of game time have passed since the load (default 300; the output says
// when a race hits that limit). The player's slot races catalogue entry N (--player-car, default
// 0: the car a new player starts with), set as the selected car of the race's own store; it is
// driven by the built-in autopilot, by its computer driver with --ai-player, or by a driver of a
// skill with --driver (powers/DriverModel.h), who then races the car a player of that skill owns on
// the scene's level (content/DriverCars.h) unless --player-car is given; the other slots by their
// computer drivers. Each race keeps its stores in memory: the player's saved progress is
// never read or written. Every race and the summary name the player's entry.
//
// What is reported per car (by player number, 1 being the player's slot):
// - the finishing order: finished cars in the order they crossed the line, then the cars still
//   racing in their race position when the race stopped (no time: "DNF");
// - the finishing time on the race clock (from the start, not the load);
// - the best lap: the race clock between two crossings of the line (from the "lap" and "finish"
//   events, stamped with the lap counter's clock); the run-up from the grid to the first crossing
//   is not a lap;
// - respawns: the "respawn" events of the car.
//
// The races run in J worker processes (--jobs J, default 1), forked once the parent has read the
// track's grid from a scene it loads and lets go; each worker runs one world at a time and takes
// the next race from a queue the processes share whenever it is free, so a race that runs to the
// time limit holds up only its own worker. A worker sends each result back over its pipe as text
// (floats in hex, so nothing is rounded on the way) and the parent prints them in race order.
// When a worker dies, the race it was running is a failure, named on standard error with the
// cause, and a new worker takes its place while races are left; the exit status is then 1.
//
// Shares. With --shard I/N a run races only the races r with r mod N = I - 1, each with the seed
// and settings it has in the whole batch; its --json output is a header line (the share, the
// batch's settings), the races as the whole batch prints them, each with its exact result (the
// pipe's text, so merged times and means come out to the last digit), a line per failed race and
// an end line. `toyrace sim merge [--json] FILE...` reads shares (any order, several to a file,
// "-" for standard input), checks that they make exactly one whole batch, and prints what the
// whole run prints, text or JSON. Merge exits 1 when it refuses its files.
//
// Exit status: 0 when every race ran, 1 when one failed, 2 on bad usage (one message on standard
// error).
//
// Test hook: with TOYRACE_SIM_ABORT_RACE=r in the environment, the process running race r aborts
// as that race begins (it stands for a crash of the game in a worker).
namespace toyrace {

// Runs `toyrace sim` with the arguments after "sim"; returns the exit status.
int SimMain(int argc, char** argv);

}  // namespace toyrace

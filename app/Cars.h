#pragma once
// The car catalogue listing: `toyrace cars`.
//
//   toyrace cars [--json]
//
// Prints every car of the catalogue (content::MakeCarCatalogue), in the garage's order: its entry
// (the number `toyrace sim --player-car` and the saved "SelectedCar" take), type, name, price,
// its five stat bars (speed, acceleration, handling, nitro, toughness, 0 to 100) and its rating
// stars. As text it is a table with a header line, one car a line, the columns aligned; with
// --json it is one JSON document, an array of one object per car.
//
// The price says how a player gets the car: "free" (owned from the start), "N gold",
// "N diamonds", "level N" (a level's chest brings it) or several of them joined by "or"
// ("N gold or M diamonds"); "not offered" when the catalogue gives no way.
//
// Exit status: 0, 1 when the listing cannot be written, 2 on bad usage (one message on standard
// error).
namespace toyrace {

// Runs `toyrace cars` with the arguments after "cars"; returns the exit status.
int CarsMain(int argc, char** argv);

}  // namespace toyrace

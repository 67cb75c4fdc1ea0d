/*
 * Generates the long run of activations and tells which of them convert nothing, both from the
 * activation's number alone, so a test can work out the expected commands by itself.
 */
#include "sweep_scenarios.h"

#include <string>

// Has to match the cancel and closeAt cases in manyActivations. Of 1000 activations 142 + 76 - 10
// = 208 convert nothing, as multiples of 91 fall in both groups.
bool convertsNothing(int k) { return k % 7 == 0 || k % 13 == 0; }

nlohmann::json manyActivations() {
    nlohmann::json activations = nlohmann::json::array();
    for (int k = 1; k <= activationCount; ++k) {
        nlohmann::json form = nlohmann::json::array();
        form.push_back({{"set",
                         {{"Prefix With", "N" + std::to_string(k) + "_"},
                          {"Vacuize Decendants", true},
                          {"Remove Bones", true},
                          {"Disable Shadow Options", true},
                          {"Store Original Names", true},
                          {"Remove Morph Mixer", true}}}});
        if (k % 10 == 0) form.push_back({{"press", "About"}, {"about", {{"keys", {27}}}}});
        form.push_back(k % 7 == 0 ? "cancel" : "accept");
        nlohmann::json user = {{"form", form}};
        // k = 1 selects Object2, k = 9 Object10 and k = 10 Object1.
        nlohmann::json activation = {{"selection", {"Object" + std::to_string(k % objectCount + 1)}},
                                     {"display", {{"paint", false}}}};
        if (k % 13 == 0) {
            user["progress"] = {{"closeAt", {1}}};
            activation["answers"] = {"yes"};
        }
        activation["user"] = user;
        activations.push_back(activation);
    }
    return {{"generate", {{"flat", objectCount}}}, {"activations", activations}};
}

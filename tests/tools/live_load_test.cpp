// A live. control read from a file: its parameter comes from the box's
// saved valueof dictionary, and a run that changes the value saves the
// file as it was, since the host keeps a parameter's value outside it.
#include <gtest/gtest.h>

#include "tools/tool_run.h"

namespace {

const char* patch = R"({
	"patcher" : 	{
		"rect" : [ 0.0, 0.0, 400.0, 300.0 ],
		"boxes" : [ 			{
				"box" : 				{
					"id" : "obj-1",
					"maxclass" : "live.dial",
					"numinlets" : 1,
					"numoutlets" : 2,
					"outlettype" : [ "", "float" ],
					"parameter_enable" : 1,
					"patching_rect" : [ 20.0, 20.0, 44.0, 48.0 ],
					"saved_attribute_attributes" : 					{
						"valueof" : 						{
							"parameter_initial" : [ -24 ],
							"parameter_mmax" : 6.0,
							"parameter_mmin" : -70.0,
							"parameter_initial_enable" : 1
						}
					},
					"varname" : "gain"
				}
			}
 ],
		"lines" : [  ]
	}
}
)";

TEST(LiveLoad, TheParameterComesFromTheFileAndTheFileSavesAsItWas) {
    tool::ScratchDir dir;
    const auto file = dir.write("live.maxpat", patch);
    const auto events = dir.write("s.txt", "send gain bang\nsend gain 100\nsend gain -100\n");
    const auto saved = dir.file("saved.maxpat");
    const auto r = tool::run({"run", file.string(), "--events", events.string(), "--save", saved.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> sent;
    for (const auto& line : tool::starting_with(r.out_lines(), "out")) {
        sent.push_back(tool::squeeze(line));
    }
    EXPECT_EQ(sent, (std::vector<std::string>{"out gain 1 float 0.605263", "out gain 0 float -24.",
                                              "out gain 1 float 1.", "out gain 0 float 6.", "out gain 1 float 0.",
                                              "out gain 0 float -70."}))
        << r.out;
    EXPECT_NE(r.out.find("1 boxes, 0 placeholders"), std::string::npos) << r.out;
    EXPECT_EQ(tool::read_file(saved), std::string(patch));
}

}  // namespace

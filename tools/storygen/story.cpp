#include "tools/storygen/story.h"

namespace storygen {

// Dragons: sable (Sablewing, purple with a silver belly), thorn (Thornglide, green with thorns),
// crag (Cragpaw, brown and stony), snarg (SnargSnorl, yellow, smoky), ember (Embermaw, red).
// Picture steps: sky day|dawn|sunset|night; sun x y; moon x y; stars; clouds; hills; meadow;
// mountains; ice; sea; forest; village; castle x y s; tree x y s; cave x y s; pond x y;
// cliffs; haystack x y; pillar x y; statue x y; boulder x y s; boat x y; shark x y [L];
// spikes x; smoke x y s; poster x y; gate x; finish x; flags; crowd y; roses x y;
// herald x y; king x y; crown x y s; lamb x y; sheep x y [s]; flock x y n;
// <dragon> x y s [L] [sit] [carry] [crown] [smile] [frown].
const std::array<StoryPage, kPageCount> kStory = {{
    {"Far away, beyond the misty mountains, lay a green valley full of sheep. In warm caves "
     "above the meadows lived the dragons, and every morning they stretched their wings and "
     "watched the sun come up.",
     "sky dawn; sun 1080 150; mountains; hills; cave 260 360 1; cave 1050 380 0.8; meadow; "
     "flock 520 520 6; sable 300 300 0.45 sit; thorn 1080 330 0.4 L sit"},
    {"Sablewing was a small dragon with shiny purple wings and a silver belly. Her best friend "
     "Thornglide was green, with a row of prickly thorns along his long tail.",
     "sky day; sun 180 120; clouds; hills; meadow; sable 470 330 0.9 smile; "
     "thorn 930 360 0.9 L smile; flock 1150 560 2"},
    {"Every day the two friends flew over the valley together. They chased the clouds, raced "
     "the swallows and counted the fluffy sheep that grazed below.",
     "sky day; sun 1200 110; clouds; hills; meadow; flock 500 560 8; sable 420 190 0.6; "
     "thorn 760 240 0.6"},
    {"One morning a royal herald rode out of the castle. He nailed a bright poster to the old "
     "oak tree and blew his golden trumpet as loud as he could.",
     "sky day; clouds; hills; castle 1050 430 1; meadow; tree 430 560 1.3; poster 430 430; "
     "herald 640 560"},
    {"\"Hear ye, dragons!\" he shouted. \"The king invites you to the Great Sheep Race! "
     "Whoever flies around the valley fastest and brings home the most sheep will win the "
     "golden crown and a mountain of shiny treasure!\"",
     "sky day; clouds; hills; castle 1150 420 0.8; meadow; herald 560 560; crown 800 250 1.2; "
     "flock 1000 580 3"},
    {"Sablewing's eyes sparkled. \"A race!\" she cried. \"Thornglide, we have to enter!\" "
     "Thornglide flapped his wings so hard that he tumbled into a haystack.",
     "sky day; sun 1200 110; hills; meadow; poster 250 420; sable 520 330 0.8 smile; "
     "haystack 950 520; thorn 950 420 0.6 L"},
    {"But they were not the only dragons who had read the poster. High on the rocky cliffs, "
     "three other dragons were making plans of their own.",
     "sky sunset; mountains; cliffs; crag 330 330 0.6 sit frown; snarg 680 300 0.55 sit; "
     "ember 1030 280 0.7 L sit frown"},
    {"Cragpaw was big and brown, with paws as hard as stone. He could smash through any "
     "boulder, but he was very, very slow at turning around corners.",
     "sky day; mountains; hills; boulder 420 500 1.4; boulder 1100 540 0.8; "
     "crag 720 330 1 L frown"},
    {"SnargSnorl was yellow and snorted clouds of smoke whenever he laughed. He liked to play "
     "tricks, and he laughed a lot, especially at his own jokes.",
     "sky day; clouds; hills; meadow; snarg 650 320 1 smile; smoke 960 250 1.2; "
     "smoke 1120 180 0.8"},
    {"Embermaw was the biggest of them all. She was red as fire and proud as a queen. \"The "
     "crown is mine,\" she growled. \"Nobody flies faster than Embermaw.\"",
     "sky sunset; mountains; cliffs; ember 680 320 1.2 frown; crown 1130 200 0.9"},
    {"On the morning of the race, the whole kingdom came to watch. Flags fluttered from the "
     "castle towers, and the sheep wore little ribbons for the big day.",
     "sky day; clouds; flags; hills; castle 680 420 1.1; meadow; crowd 560; flock 300 560 4"},
    {"The five dragons lined up at the starting gate. Sablewing took a deep breath. Thornglide "
     "gave her a wink. The herald lifted his flag high into the air.",
     "sky day; hills; meadow; gate 683; sable 240 420 0.45 sit; thorn 460 420 0.45 sit; "
     "crag 680 420 0.45 sit; snarg 900 420 0.45 sit; ember 1130 410 0.5 sit; herald 1250 570"},
    {"\"Ready, steady, fly!\" The flag came down and the dragons shot into the sky like "
     "rockets. The crowd cheered so loudly that the castle windows rattled.",
     "sky day; clouds; hills; castle 1150 430 0.7; meadow; crowd 570; sable 300 170 0.45; "
     "thorn 520 230 0.45; crag 700 300 0.45; snarg 880 190 0.45; ember 1060 140 0.5"},
    {"Embermaw roared to the front at once. Cragpaw crashed straight through a stone pillar. "
     "SnargSnorl zigzagged left and right, snorting and giggling as he went.",
     "sky day; clouds; hills; meadow; pillar 450 350; ember 1080 170 0.6; "
     "crag 420 330 0.55; snarg 760 260 0.5 smile; smoke 620 300 0.5"},
    {"Sablewing and Thornglide flew low over the meadow. \"Look!\" said Sablewing. \"Sheep!\" "
     "She swooped down and gently scooped a woolly sheep into her arms.",
     "sky day; sun 180 110; hills; meadow; flock 900 570 5; sable 560 380 0.7 carry smile; "
     "thorn 280 250 0.5"},
    {"The sheep was not frightened at all. \"Baa!\" it said happily, and snuggled into her "
     "silver belly. Thornglide picked up another sheep, and then another one.",
     "sky day; clouds; hills; meadow; sable 450 300 0.9 carry smile; thorn 980 310 0.8 L carry; "
     "sheep 1200 560"},
    {"Ahead of them the course ran through the dark forest. The trees grew close together, "
     "and their branches reached out like long, twisty fingers.",
     "sky dawn; forest; sable 450 250 0.45 carry; thorn 700 280 0.45 carry"},
    {"Embermaw tried to fly straight through the trees, but her wings got tangled in the "
     "branches. \"Grrr!\" she growled, while the others slipped past her.",
     "sky day; forest; ember 620 330 0.75 frown; sable 1100 200 0.4; thorn 1250 250 0.4"},
    {"Beyond the forest lay the village. The dragons flew between the chimneys and over the "
     "rooftops, and the villagers waved from every window.",
     "sky day; clouds; hills; village; sable 420 170 0.45 carry; thorn 650 200 0.45 carry; "
     "snarg 950 150 0.45"},
    {"SnargSnorl blew a big puff of smoke to hide from everybody. But the wind blew it straight "
     "back into his face, and he sneezed so hard that all his sheep tumbled down towards the "
     "muddy duck pond.",
     "sky day; hills; village; smoke 700 240 1.6; snarg 560 230 0.6; sheep 700 430 0.6; "
     "sheep 820 470 0.6; pond 950 560"},
    {"\"Oh no!\" said Thornglide. He dived down and caught the falling sheep before they "
     "landed in the duck pond. \"Here you go,\" he said, and gave them back to SnargSnorl.",
     "sky day; hills; meadow; pond 700 560; thorn 620 330 0.8 carry smile; "
     "snarg 1080 250 0.6 L"},
    {"SnargSnorl blinked in surprise. Nobody had ever helped him before. \"Thank you,\" he "
     "mumbled, and for once he did not laugh at all.",
     "sky day; clouds; hills; meadow; snarg 450 320 0.9 carry; thorn 920 330 0.8 L smile"},
    {"Next the course crossed the wide blue sea. Little boats bobbed on the waves, and grey "
     "sharks circled below, hoping that a sheep might fall in.",
     "sky day; sun 1150 110; clouds; sea; boat 300 520; boat 1000 540; shark 620 590; "
     "shark 1180 600 L; sable 520 200 0.45 carry; thorn 800 240 0.45 carry"},
    {"Cragpaw flew so low that his heavy paws splashed in the water. A hungry shark leapt up "
     "and snapped at his tail. \"Yikes!\" shouted Cragpaw, and he zoomed higher and higher "
     "into the sky, faster than he had ever flown before.",
     "sky day; clouds; sea; crag 700 260 0.8; shark 420 500; boat 1150 530"},
    {"On the far shore rose the icy mountains, where sharp spikes hung from the rocks. "
     "Sablewing held her sheep tight and flew carefully between them.",
     "sky day; ice; spikes 0; sable 680 330 0.6 carry"},
    {"Suddenly a great boulder came rolling down the slope. It was heading straight for a "
     "little lamb that had wandered away from its flock.",
     "sky day; ice; boulder 430 330 1.5; lamb 950 520; sable 1150 170 0.4 L carry"},
    {"Sablewing did not think twice. She turned around, away from the finish, and flew back "
     "to the lamb as fast as her wings could carry her.",
     "sky day; ice; sable 700 250 0.75 L; lamb 300 520; boulder 220 380 0.9"},
    {"She grabbed the lamb just in time. The boulder thundered past and crashed into the "
     "valley below. The little lamb trembled and hugged her neck.",
     "sky day; ice; sable 650 290 0.9 carry smile; boulder 1180 560 0.8"},
    {"\"You will lose the race!\" cried Thornglide. \"Maybe,\" said Sablewing, \"but some "
     "things are more important than a golden crown.\" And together they flew on.",
     "sky sunset; hills; meadow; sable 450 300 0.75 carry smile; thorn 900 310 0.75 L carry"},
    {"Far ahead, Embermaw had almost reached the finish line. She turned to look back and "
     "laughed. \"Slowpokes!\" she called. But she was not watching where she was going.",
     "sky day; clouds; hills; meadow; finish 950; ember 760 250 0.7 L carry smile"},
    {"Bump! Embermaw crashed straight into the marble statue by the castle garden. Down she "
     "tumbled, and all her sheep ran off across the grass to nibble the king's favourite "
     "roses.",
     "sky day; hills; castle 1150 420 0.8; meadow; statue 520 560; ember 640 420 0.6 frown; "
     "roses 950 590; sheep 880 560 0.6; sheep 1040 580 0.6"},
    {"Sablewing and Thornglide came gliding over the hill with their arms full of sheep. "
     "Behind them flew SnargSnorl and Cragpaw, who were carrying sheep too.",
     "sky day; sun 1200 110; hills; meadow; sable 430 230 0.55 carry; thorn 700 260 0.55 carry; "
     "snarg 950 210 0.4 carry; crag 1150 260 0.4 carry"},
    {"Sablewing crossed the finish line first, with the little lamb riding on her head. The "
     "crowd jumped to their feet and cheered louder than thunder.",
     "sky day; flags; hills; meadow; finish 600; crowd 590; sable 620 300 0.8 carry smile"},
    {"The king counted the sheep. Sablewing had the most of all, and the lamb she had saved "
     "made her the bravest dragon of all. The herald blew his trumpet once more.",
     "sky day; hills; castle 1100 430 0.8; meadow; king 500 570; herald 300 570; "
     "flock 800 570 6; sable 1000 360 0.6 L sit smile"},
    {"\"The golden crown goes to Sablewing!\" announced the king. \"For flying fast, and for "
     "flying kindly.\" Sablewing bowed, and her purple wings shimmered in the sun.",
     "sky day; sun 200 120; flags; hills; castle 1150 420 0.7; meadow; king 450 570; "
     "sable 760 340 0.9 sit smile crown"},
    {"Embermaw hung her head. Sablewing went over and held out her wing. \"Next time, let's "
     "all fly together,\" she said. And for the very first time, Embermaw smiled.",
     "sky sunset; hills; meadow; ember 950 340 0.85 L sit smile; sable 430 360 0.75 sit smile "
     "crown"},
    {"That night the dragons had a feast in the castle garden. The sheep danced, the stars "
     "twinkled, and the five friends flew home happily to their warm caves, where they slept "
     "until the morning sun. The End.",
     "sky night; stars; moon 1150 120; hills; castle 680 430 0.9; meadow; flock 300 570 4; "
     "sable 260 200 0.35; thorn 480 160 0.35; crag 880 180 0.35; snarg 1050 240 0.35; "
     "ember 1230 200 0.38"},
}};

}  // namespace storygen

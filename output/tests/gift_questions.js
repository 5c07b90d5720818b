// SPDX-License-Identifier: GPL-3.0-or-later
// Parses a GIFT file with gift-pegjs and prints one line per question, tab
// separated, for the exam-set tests to compare with the engine:
//   category <TAB> path
//   MC <TAB> title <TAB> right choice <TAB> general feedback
//   Numerical <TAB> title <TAB> number <TAB> tolerance <TAB> general feedback
// A file that does not parse ends the script with the parser's message.
const fs = require('fs');
const {parse} = require('gift-pegjs');

const questions = parse(fs.readFileSync(process.argv[2], 'utf8'));
for (const q of questions) {
    const general = q.globalFeedback ? q.globalFeedback.text : '';
    if (q.type === 'Category') {
        console.log(['category', q.title].join('\t'));
    } else if (q.type === 'MC') {
        const right = q.choices.filter((c) => c.isCorrect).map((c) => c.text.text);
        console.log(['MC', q.title, right.join('|'), q.choices.length, general].join('\t'));
    } else if (q.type === 'Numerical') {
        const right = q.choices.filter((c) => c.isCorrect)[0].text;
        console.log(['Numerical', q.title, right.number, right.range, general].join('\t'));
    } else {
        console.log(['other', q.type, q.title].join('\t'));
    }
}
